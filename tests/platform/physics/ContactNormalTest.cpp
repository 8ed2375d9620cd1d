// What a collision handler reads about the contact: the normal on turned bodies,
// both sides' views of one contact, and a contact ended by the first side's handler.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Vec2;
using testing_support::ContactProbe;

Vec2 Turned(Vec2 v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

struct NormalCase {
    const char* name;
    float supportTurn;  // degrees; the support is static
    Vec2 supportSize;
    float boxTurn;  // the falling box keeps its turn (bodies do not rotate)
    bool boxFirst;  // made before the support: which side Box2D calls A
    // The face they meet on: the support's top or the box's bottom, turned with its owner.
    bool onBoxFace;
};

class ContactNormal : public testing_support::PhysicsScene, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(ContactNormal, PointsFromTheOtherSideToThisOneOnBothSides) {
    const NormalCase& c = GetParam();
    GameObject* box = nullptr;
    GameObject* support = nullptr;
    const auto makeBox = [&] {
        box = &Body("box", {0, 1.5f});
        box->SetRotation(c.boxTurn);
    };
    if (c.boxFirst) makeBox();
    support = &StaticBox("support", {0, 0}, c.supportSize);
    support->SetRotation(c.supportTurn);
    if (!c.boxFirst) makeBox();
    ContactProbe& boxProbe = Probe(*box);
    ContactProbe& supportProbe = Probe(*support);

    for (int i = 0; i < 100 && !boxProbe.Count("CollisionEnter"); ++i) Steps(1);
    ASSERT_EQ(boxProbe.Count("CollisionEnter"), 1);
    ASSERT_EQ(supportProbe.Count("CollisionEnter"), 1);
    const engine::Collision forBox = boxProbe.First("CollisionEnter")->collision;
    const engine::Collision forSupport = supportProbe.First("CollisionEnter")->collision;

    // Up out of the support's top face, or out of the box's bottom face into the box.
    const Vec2 up = c.onBoxFace ? Turned({0, 1}, c.boxTurn) : Turned({0, 1}, c.supportTurn);
    ExpectNear(forBox.normal, up, "the box's normal, from the support");
    ExpectNear(forSupport.normal, {-up.x, -up.y}, "the support's normal, from the box");
    EXPECT_EQ(forBox.rigidbody, nullptr);
    EXPECT_EQ(forSupport.rigidbody, &Rb(*box));
    EXPECT_FLOAT_EQ(forBox.relativeVelocity.x, -forSupport.relativeVelocity.x);
    EXPECT_FLOAT_EQ(forBox.relativeVelocity.y, -forSupport.relativeVelocity.y);

    Steps(1);
    ASSERT_EQ(boxProbe.Count("CollisionStay"), 1);
    ExpectNear(boxProbe.First("CollisionStay")->collision.normal, up, "the box's normal while it stays");
    ExpectNear(supportProbe.First("CollisionStay")->collision.normal, {-up.x, -up.y},
               "the support's normal while it stays");
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactNormal,
                         ::testing::Values(NormalCase{"FlatGround", 0, {20, 1}, 0, false, false},
                                           NormalCase{"FlatGroundBoxFirst", 0, {20, 1}, 0, true, false},
                                           NormalCase{"TiltedSlab", 20, {20, 1}, 0, false, false},
                                           NormalCase{"TiltedSlabBoxFirst", 20, {20, 1}, 0, true, false},
                                           NormalCase{"SlabTiltedTheOtherWay", -35, {20, 1}, 0, false, false},
                                           NormalCase{"TurnedBoxOnACorner", 45, {0.5f, 0.5f}, 10, false, true},
                                           NormalCase{"TurnedBoxOnACornerBoxFirst", 45, {0.5f, 0.5f}, 10, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class ContactNormalTest : public testing_support::PhysicsScene {};

// The first side told switches its body off, which ends the contact at once: the
// second side is still told of the enter, as the first saw it.
TEST_F(ContactNormalTest, TheSecondSideSeesTheContactAsTheFirstDidAfterItsHandlerEndedIt) {
    GameObject& ground = Ground();
    GameObject& box = Body("box", {0, 1.5f});
    ContactProbe& groundProbe = Probe(ground);
    ContactProbe& boxProbe = Probe(box);
    int told = 0;
    const auto endOnFirst = [&](const ContactProbe::Call& call, Collider&) {
        if (call.kind == "CollisionEnter" && ++told == 1) Rb(box).SetEnabled(false);
    };
    groundProbe.react = endOnFirst;
    boxProbe.react = endOnFirst;

    for (int i = 0; i < 100 && !told; ++i) Steps(1);
    ASSERT_EQ(boxProbe.Count("CollisionEnter"), 1);
    ASSERT_EQ(groundProbe.Count("CollisionEnter"), 1);
    ExpectNear(boxProbe.First("CollisionEnter")->collision.normal, {0, 1}, "the box's normal");
    ExpectNear(groundProbe.First("CollisionEnter")->collision.normal, {0, -1}, "the ground's normal");
    EXPECT_EQ(groundProbe.First("CollisionEnter")->collision.rigidbody, &Rb(box));
    EXPECT_EQ(boxProbe.Count("CollisionExit"), 1);
    EXPECT_EQ(groundProbe.Count("CollisionExit"), 1);
    Steps(3);
    EXPECT_EQ(boxProbe.Count("CollisionStay") + groundProbe.Count("CollisionStay"), 0);
}

// Neither collider's own object listens, only the object that carries the body.
TEST_F(ContactNormalTest, TheBodysObjectHearsAChildColliderThatNoOneElseListensTo) {
    Ground();
    GameObject& parent = Object("parent");
    parent.SetPosition({0, 3});
    parent.AddComponent<engine::Rigidbody>();
    GameObject& feet = engine().CreateObject("feet", &parent);
    feet.SetLocalPosition({0, -1});
    feet.AddComponent<engine::BoxCollider>();
    ContactProbe& parentProbe = Probe(parent);

    for (int i = 0; i < 100 && !parentProbe.Count("CollisionEnter"); ++i) Steps(1);
    ASSERT_EQ(parentProbe.Count("CollisionEnter"), 1);
    Steps(2);
    EXPECT_EQ(parentProbe.Count("CollisionStay"), 2);
    const engine::Collision& stay = parentProbe.First("CollisionStay")->collision;
    EXPECT_EQ(stay.otherCollider, &Box(feet));
    ExpectNear(stay.normal, {0, 1}, "the feet's normal, from the ground");
}

TEST_F(ContactNormalTest, TheRelativeVelocityIsTheOtherSidesLessThisOnes) {
    GameObject& ground = Ground();
    GameObject& box = Body("box", {0, 0.5f});
    ContactProbe& groundProbe = Probe(ground);
    ContactProbe& boxProbe = Probe(box);
    Vec2 boxVelocity;
    boxProbe.react = [&](const ContactProbe::Call&, Collider&) { boxVelocity = Rb(box).Velocity(); };
    Steps(3);
    for (int i = 0; i < 3; ++i) {
        Rb(box).SetVelocity({3, 0});  // sliding to the right over the ground
        Steps(1);
    }
    ASSERT_GE(boxProbe.Count("CollisionStay"), 3);
    const engine::Collision& forBox = boxProbe.calls.back().collision;
    const engine::Collision& forGround = groundProbe.calls.back().collision;
    EXPECT_GT(boxVelocity.x, 2.5f);
    EXPECT_FLOAT_EQ(forBox.relativeVelocity.x, -boxVelocity.x) << "the still ground less the box";
    EXPECT_FLOAT_EQ(forGround.relativeVelocity.x, boxVelocity.x) << "the box less the still ground";
}

}  // namespace
