/*
 * Checks how world positions follow from parents, how reparenting treats them, and two vector
 * helpers, with results that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "fixtures/EngineFixture.h"
#include "platform/core/Math.h"

using namespace engine;

namespace {

class Transforms : public testing_support::EngineFixture {};

TEST_F(Transforms, ChildPositionFollowsParentTranslationScaleAndRotation) {
    GameObject& parent = Object();
    GameObject& child = engine().CreateObject("child", &parent);
    child.SetLocalPosition({1, 0, 0});
    parent.SetPosition({10, 5, 0});
    parent.SetLocalScale({2, 2, 1});
    // The local offset of 1 is doubled by the parent's scale, so x is 10 + 2 = 12.
    EXPECT_TRUE(Approximately(child.Position(), {12, 5, 0}));
    parent.SetRotation(90);
    // The quarter turn takes the offset (2, 0) to (0, 2), giving (10, 7). Sine and cosine are
    // inexact, hence the tolerance.
    EXPECT_NEAR(child.Position().x, 10, 1e-5);
    EXPECT_NEAR(child.Position().y, 7, 1e-5);
    // Setting a world position has to undo the parent's rotation and scale as well as its
    // translation.
    child.SetPosition({0, 0, 0});
    EXPECT_TRUE(Approximately(child.Position(), {0, 0, 0}));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPosition) {
    GameObject& a = Object();
    a.SetPosition({3, 4});
    GameObject& b = Object();
    b.SetPosition({-1, 1});
    b.SetParent(&a);
    // Seen from a, b now sits at (-4, -3).
    EXPECT_TRUE(Approximately(b.Position(), {-1, 1, 0}));
    a.SetParent(&b);  // would make a cycle: refused
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(VectorHelpers, MoveTowardsAndSignedAngle) {
    EXPECT_EQ(MoveTowards(Vec3(0, 0), Vec3(3, 4), 10), Vec3(3, 4));
    // The target is 5 away, so a step of 1 covers a fifth of (3, 4).
    EXPECT_TRUE(Approximately(MoveTowards(Vec3(0, 0), Vec3(3, 4), 1), Vec3(0.6f, 0.8f)));
    EXPECT_NEAR(SignedAngle({1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(SignedAngle({1, 0}, {0, -1}), -90, 1e-4);
    EXPECT_TRUE(Approximately(Vec3(1, 1), Vec3(1, 1.000005f)));
    EXPECT_FALSE(Approximately(Vec3(1, 1), Vec3(1, 1.0001f)));
}

}  // namespace
