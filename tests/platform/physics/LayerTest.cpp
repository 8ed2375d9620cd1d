// The 32x32 layer collision matrix.
#include <gtest/gtest.h>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::GameObject;
using BodyType = engine::Rigidbody::BodyType;
using engine::Physics;
using testing_support::ContactProbe;

class LayerTest : public testing_support::PhysicsScene {};

// The ground is on layer 9 and the box on 31, the last of the 32. touches is false only if the
// ignored pair is these two, in either order; ignoring 9 with 9 leaves the box solid to the
// ground.
struct MatrixCase {
    const char* name;
    int ignoreA, ignoreB;
    bool touches;
};

class Matrix : public LayerTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(Matrix, IgnoredLayerPairsNeverTouch) {
    const MatrixCase& c = GetParam();
    Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    StaticBox("ground", {0, -0.5f}, {20, 1}, false, 9);
    GameObject& box = Body("box", {0, 1});
    box.SetLayer(31);
    ContactProbe& probe = Probe(box);
    Steps(100);
    EXPECT_EQ(probe.Count("CollisionEnter"), c.touches ? 1 : 0);
    if (c.touches) {
        EXPECT_NEAR(Bottom(box), 0.0f, 0.02f);
    } else {
        // Ignored means no contact at all: the box falls through the slab, which ends at -1.
        EXPECT_LT(box.Position().y, -5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Matrix,
                         ::testing::Values(MatrixCase{"PairIgnored", 31, 9, false},
                                           MatrixCase{"PairIgnoredOtherWayRound", 9, 31, false},
                                           MatrixCase{"OtherPairIgnored", 31, 10, true},
                                           MatrixCase{"SameLayerIgnored", 9, 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, IgnoringAPairThatTouchesEndsTheContact) {
    Ground();
    GameObject& box = Body("box", {0, 0.5f});
    box.SetLayer(8);
    ContactProbe& probe = Probe(box);
    Steps(5);
    ASSERT_EQ(probe.Count("CollisionEnter"), 1);
    // Set while the box is standing, so a running contact has to be ended, not just new ones kept
    // from starting. The query below swaps the layers, as the order of a pair does not matter.
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Steps(1);
    EXPECT_EQ(probe.Count("CollisionExit"), 1);
    Steps(50);
    EXPECT_LT(box.Position().y, -2.0f);
}

// Here the rule comes first and the object's layer changes under a running contact.
TEST_F(LayerTest, MovingAnObjectToAnIgnoredLayerTakesEffectAtTheNextStep) {
    Physics::IgnoreLayerCollision(0, 8);
    Ground();
    GameObject& box = Body("box", {0, 0.5f});
    ContactProbe& probe = Probe(box);
    Steps(5);
    ASSERT_EQ(probe.Count("CollisionEnter"), 1);
    box.SetLayer(8);
    Steps(1);
    EXPECT_EQ(probe.Count("CollisionExit"), 1);
}

TEST_F(LayerTest, AllowingAPairAgainLetsOverlappingCollidersMeet) {
    Physics::IgnoreLayerCollision(8, 9);
    StaticBox("zone", {0, 0}, {4, 4}, true, 9);
    GameObject& box = Body("box", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    box.SetLayer(8);
    ContactProbe& probe = Probe(box);
    Steps(5);
    EXPECT_EQ(probe.Count("TriggerEnter"), 0);
    // false lifts the rule. Neither collider moves, so the enter must come from looking at the
    // overlapping pair again.
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(3);
    EXPECT_EQ(probe.Count("TriggerEnter"), 1);
}

// A layer outside 0 to 31 is ignored without an error and reads as not ignored.
TEST_F(LayerTest, LayersOutsideTheRangeAreRefused) {
    Physics::IgnoreLayerCollision(-1, 3);
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 32));
    // Layer 3 was the valid half of both refused calls, so none of its 32 pairs may have been set
    // by mistake.
    for (int layer = 0; layer < engine::GameObject::kLayerCount; ++layer)
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, layer));
}

}  // namespace
