// Rigid bodies and box colliders: settings, mass, friction, bodies moved by game
// code, resting contact and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::Vec2;
using BodyType = engine::Rigidbody::BodyType;
using testing_support::ContactProbe;

class BodyTest : public testing_support::PhysicsScene {};

struct SettingsCase {
    const char* name;
    BodyType type;
    float gravityScale;
    Vec2 velocity;
    Vec2 expectedPosition;  // after 1 s
};

class SettingsBeforeJoining : public BodyTest, public ::testing::WithParamInterface<SettingsCase> {};

// Scenes set a body's values before it joins the world; they must hold from the first step.
TEST_P(SettingsBeforeJoining, AreAppliedWhenTheBodyJoins) {
    const SettingsCase& c = GetParam();
    // Type, gravity scale, velocity and collider are all given inside the creation group, so no
    // step runs until the whole object is described.
    engine().BeginCreationGroup();
    GameObject& o = Object("body");
    auto& rb = o.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(c.type);
    rb.SetGravityScale(c.gravityScale);
    rb.SetVelocity(c.velocity);
    o.AddComponent<engine::BoxCollider>();
    engine().EndCreationGroup();
    Steps(50);
    EXPECT_NEAR(o.Position().x, c.expectedPosition.x, 0.01f);
    EXPECT_NEAR(o.Position().y, c.expectedPosition.y, 0.01f);
}

// The steps sum to 1275, and 9.81 * 0.0004 * 1275 = 5.003. That is a little more than the 4.905 of
// a continuous fall, because each step moves the body with the speed it has just gained. The
// static case has a velocity too, and must stay at the origin regardless.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBeforeJoining,
    // Falling 50 steps of 0.02 s: -9.81 * 0.02^2 * (1 + 2 + ... + 50).
    ::testing::Values(SettingsCase{"DynamicFalls", BodyType::Dynamic, 1, {0, 0}, {0, -5.003f}},
                      SettingsCase{"DynamicWithoutGravityDrifts", BodyType::Dynamic, 0, {2, 0}, {2, 0}},
                      SettingsCase{"HalfGravity", BodyType::Dynamic, 0.5f, {0, 0}, {0, -2.5015f}},
                      SettingsCase{"KinematicIgnoresGravity", BodyType::Kinematic, 1, {1, 1}, {1, 1}},
                      SettingsCase{"StaticStays", BodyType::Static, 1, {3, 3}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Momentum gives the expected speed: 1 * 4 = (1 + 3) * v, so v = 1. The faces start 2 units apart
// and meet after about 25 of the 60 steps, which leaves time for the speeds to even out.
TEST_F(BodyTest, TheMassSetOnTheBodyDecidesACollision) {
    // A 1 kg box at 4 units/s runs into a 3 kg box; they go on together at 1 unit/s.
    GameObject& light = Body("light", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    GameObject& heavy = Body("heavy", {3, 0}, {1, 1}, BodyType::Dynamic, 0);
    Rb(heavy).SetMass(3);
    Rb(light).SetVelocity({4, 0});
    Steps(60);
    EXPECT_NEAR(Rb(light).Velocity().x, 1.0f, 0.02f);
    EXPECT_NEAR(Rb(heavy).Velocity().x, 1.0f, 0.02f);
}

// The velocity game code reads is the body's own through steps, type changes, switching
// off and moves to a point.
TEST_F(BodyTest, TheVelocityReadFollowsTheBodyThroughEveryChange) {
    GameObject& o = Body("body", {0, 0}, {1, 1}, BodyType::Dynamic, 1);
    auto& rb = Rb(o);
    Steps(10);
    // Ten steps of 0.02 s make 0.2 s of gravity, so about -1.962.
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.2f, 1e-4f);
    rb.SetBodyType(BodyType::Static);
    EXPECT_EQ(rb.Velocity(), (Vec2{0, 0}));
    rb.SetVelocity({5, 5});  // a static body does not move
    EXPECT_EQ(rb.Velocity(), (Vec2{0, 0}));
    rb.SetBodyType(BodyType::Kinematic);
    // Neither the falling speed from before nor the {5, 5} given while static comes back when the
    // body can move again.
    EXPECT_EQ(rb.Velocity(), (Vec2{0, 0}));
    rb.SetVelocity({1.5f, -0.25f});
    Steps(3);
    // Exact equality holds here because gravity does not act on a kinematic body.
    EXPECT_EQ(rb.Velocity(), (Vec2{1.5f, -0.25f}));
    rb.MovePosition({4, 4});
    Steps(1);
    EXPECT_EQ(rb.Velocity(), (Vec2{1.5f, -0.25f}));  // the move's own speed is taken off again
    rb.SetBodyType(BodyType::Dynamic);
    rb.SetMass(2);
    EXPECT_EQ(rb.Velocity(), (Vec2{1.5f, -0.25f}));
    rb.SetEnabled(false);
    // Had the body still been simulated, these five steps of gravity would have taken about 0.98
    // off its vertical speed.
    Steps(5);
    EXPECT_EQ(rb.Velocity(), (Vec2{1.5f, -0.25f}));  // switched off: the world leaves it as it was
    rb.SetEnabled(true);
    Steps(1);
    // Only the one step since switching on counts: -0.25 - 0.1962 = -0.4462.
    EXPECT_NEAR(rb.Velocity().y, -0.25f - 9.81f * 0.02f, 1e-4f);
}

TEST_F(BodyTest, BadValuesAreIgnoredOrKeptInRange) {
    GameObject& o = Body("body", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    auto& rb = Rb(o);
    rb.SetVelocity({1, 2});
    // One NaN component spoils the whole vector: the valid 0 for y is not taken either, and the
    // velocity stays (1, 2).
    rb.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0});
    rb.SetGravityScale(std::numeric_limits<float>::infinity());
    rb.SetMass(-3);
    Box(o).SetSize({-2, std::numeric_limits<float>::quiet_NaN()});
    // A negative size is mirrored to its absolute value, so -2 by 3 reads back as 2 by 3.
    Box(o).SetSize({-2, 3});
    EXPECT_EQ(rb.Velocity(), Vec2(1, 2));
    EXPECT_EQ(rb.GravityScale(), 0.0f);
    EXPECT_GT(rb.Mass(), 0.0f);
    EXPECT_EQ(Box(o).Size(), Vec2(2, 3));
    Steps(5);
    EXPECT_TRUE(std::isfinite(o.Position().x));
    // Five steps of 0.02 s at the surviving speed of 1 unit/s.
    EXPECT_NEAR(o.Position().x, 0.1f, 1e-4f);
}

TEST_F(BodyTest, FrictionSwappedOnAStandingBodyTakesEffect) {
    Ground();
    GameObject& box = Body("box", {0, 0.5f});
    auto slippery = std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"slippery", 0, 0});
    auto sticky = std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"sticky", 10, 0});
    Box(box).SetSharedMaterial(slippery);
    Steps(5);
    // Only the sideways speed is set; the vertical one is kept so that the push does not disturb
    // the resting contact.
    const auto push = [&] { Rb(box).SetVelocity({4, Rb(box).Velocity().y}); };

    push();
    Steps(20);
    EXPECT_GT(Rb(box).Velocity().x, 3.9f) << "no friction: it slides on";
    // Box2D stores the mixed friction in a contact when the contact begins. The box never leaves
    // the ground here, so the new value has to reach the contact that already exists.
    Box(box).SetSharedMaterial(sticky);
    Steps(20);
    EXPECT_NEAR(Rb(box).Velocity().x, 0.0f, 1e-3f) << "the standing contact picked up the new friction";

    Box(box).SetSharedMaterial(slippery);
    push();
    Steps(20);
    EXPECT_GT(Rb(box).Velocity().x, 3.9f);
    Box(box).SetSharedMaterial(nullptr);  // default friction: slows down, stops within 2 s
    Steps(10);
    // The speed must have dropped by more than 0.5 in 0.2 s, which tells default friction apart
    // from the slippery material that was just taken off.
    EXPECT_LT(Rb(box).Velocity().x, 3.5f);
    Steps(100);
    EXPECT_NEAR(Rb(box).Velocity().x, 0.0f, 1e-3f);
}

TEST_F(BodyTest, RestingBoxSitsWithinTheSkinAndTheGroundTestFindsIt) {
    Ground();
    GameObject& box = Body("box", {0, 3});
    // The bottom falls 2.5 units, which takes about 0.7 s; the rest of the 3 s is for settling.
    Steps(150);
    const float gap = Bottom(box);
    EXPECT_GE(gap, 0.0f);
    EXPECT_LT(gap, 0.02f);
    EXPECT_NEAR(Rb(box).Velocity().y, 0.0f, 1e-3f);
    // A character's ground test: a flat box at its feet cast 0.1 down.
    const auto grounded = [&] {
        const float sy = box.LossyScale().y;
        const Vec2 feet{box.Position().x, box.Position().y - 0.5f * sy};
        // The cast box is centred on the feet, so its upper half lies inside the character.
        // Without the mask leaving out layer 5, the cast would meet the character's own collider
        // at distance 0.
        return bool(Physics::BoxCast(feet, {Box(box).GetBounds().size.x, 0.5f * sy}, 0, {0, -1}, 0.1f,
                                     LayerMask{~LayerMask::Of(5).value}));
    };
    box.SetLayer(5);  // its own layer stays out of the mask
    Steps(1);
    EXPECT_TRUE(grounded());
    // Without gravity the box stays at 0.9 through the step. Its feet are then at 0.4, the cast
    // box reaches down to 0.15 and the cast to 0.05, just short of the ground at 0.
    Rb(box).SetGravityScale(0);
    box.SetPosition({0, 0.9f});
    Steps(1);
    EXPECT_FALSE(grounded()) << "0.4 above the ground";
}

TEST_F(BodyTest, BodiesNeverTipOver) {
    StaticBox("ledge", {-5, -0.5f}, {10, 1});     // ends at x = 0
    GameObject& box = Body("box", {0.3f, 0.5f});  // most of it hangs over the edge
    Steps(100);
    EXPECT_NEAR(Bottom(box), 0.0f, 0.02f) << "a body free to turn would have tipped off";
    // Exact, not near: contacts must not turn the body even slightly.
    EXPECT_EQ(box.Rotation(), 0.0f);
}

TEST_F(BodyTest, KinematicBodyMovedByPositionLiftsItsRider) {
    GameObject& lift = Body("lift", {0, 0}, {4, 0.5f}, BodyType::Kinematic);
    GameObject& rider = Body("rider", {0, 0.75f});
    Steps(10);
    for (int i = 1; i <= 20; ++i) {
        // The object is moved, not the body: 0.05 per step amounts to 2.5 units/s upwards. The
        // rider starts with its bottom at 0.25, right on the lift's top.
        lift.SetPosition({0, 0.05f * i});
        Steps(1);
    }
    Steps(5);
    EXPECT_NEAR(Rb(lift).Position().y, 1.0f, 1e-5f) << "the body follows its object";
    EXPECT_NEAR(lift.Position().y, 1.0f, 1e-5f);
    // The lift's top ends at 1.0 + 0.25 = 1.25, and the rider has to stand there, neither sunk in
    // nor left hovering.
    EXPECT_NEAR(Bottom(rider), Box(lift).GetBounds().Max().y, 0.03f);
}

TEST_F(BodyTest, KinematicMovePositionCarriesItsRider) {
    GameObject& platform = Body("platform", {0, 0}, {4, 0.5f}, BodyType::Kinematic);
    GameObject& rider = Body("rider", {0, 0.75f});
    Box(rider).SetSharedMaterial(std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"grip", 10, 0}));
    ContactProbe& probe = Probe(rider);
    Steps(10);
    for (int i = 1; i <= 40; ++i) {
        // Each call asks for a place 0.05 further on, to be reached in the following step, so the
        // platform travels at 2.5 units/s and covers 2 units in 40 steps.
        Rb(platform).MovePosition({0.05f * i, 0});
        Steps(1);
    }
    EXPECT_FLOAT_EQ(platform.Position().x, 2.0f) << "lands on the target";
    EXPECT_EQ(Rb(platform).Velocity(), Vec2(0, 0)) << "and keeps its own velocity";
    // Friction takes the rider up to the platform's 2.5 units/s within about 0.15 s.
    EXPECT_GT(rider.Position().x, 1.7f);
    // The rider was carried by one unbroken contact, not dropped and caught again.
    EXPECT_EQ(probe.Count("CollisionExit"), 0);
}

TEST_F(BodyTest, DynamicMovePositionStopsAtAWall) {
    StaticBox("wall", {3, 0}, {1, 4});  // face at x = 2.5
    GameObject& box = Body("box", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    // The wall fills x 2.5 to 3.5, so reaching 4 in a single step would mean passing right through
    // it.
    Rb(box).MovePosition({4, 0});  // beyond the wall
    Steps(1);
    // The box's right face may end at most 0.02 past the wall's face, a margin for the solver's
    // contact tolerance.
    EXPECT_LE(Box(box).GetBounds().Max().x, 2.5f + 0.02f);
    EXPECT_EQ(Rb(box).Velocity(), Vec2(0, 0)) << "the move does not leave a velocity behind";
}

TEST_F(BodyTest, DynamicBodyTeleportedByGameCodeKeepsFallingFromThere) {
    GameObject& box = Body("box", {0, 0});
    Steps(10);
    const float vy = Rb(box).Velocity().y;
    box.SetPosition({5, 20});
    Steps(1);
    EXPECT_NEAR(box.Position().x, 5.0f, 1e-5f);
    EXPECT_LT(box.Position().y, 20.0f);
    // One step at roughly -2.16 units/s moves the box down about 0.04, so it lands between 19.9
    // and 20. A larger drop would mean the teleport itself had been turned into speed.
    EXPECT_GT(box.Position().y, 19.9f);
    EXPECT_LT(Rb(box).Velocity().y, vy) << "velocity survives the teleport";
}

TEST_F(BodyTest, RemovingTheBodyLeavesItsColliderStaticWhereItWas) {
    GameObject& ground = Ground();
    ContactProbe& groundProbe = Probe(ground);
    GameObject& box = Body("box", {0, 0.5f});
    Steps(5);
    ASSERT_EQ(groundProbe.Count("CollisionEnter"), 1);
    // Only the Rigidbody component is destroyed. The object and its BoxCollider live on, and the
    // collider no longer belongs to a moving body.
    engine().Destroy(Rb(box));
    Steps(1);
    EXPECT_EQ(groundProbe.Count("CollisionExit"), 1) << "static against static: no contact";
    const float y = box.Position().y;
    Steps(20);
    // Exact equality: with no body left, neither gravity nor contact correction may shift the
    // object.
    EXPECT_EQ(box.Position().y, y);
    const auto hit = Physics::Raycast({0, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    // The ray would reach the ground at y = 0 if the box's collider had gone along with its body.
    EXPECT_EQ(hit.collider, &Box(box));
    EXPECT_EQ(Box(box).AttachedRigidbody(), nullptr);
}

TEST_F(BodyTest, AColliderPutUnderABodyMovesWithIt) {
    GameObject& carrier = Body("carrier", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    GameObject& cargo = StaticBox("cargo", {0, 3}, {1, 1});
    Steps(2);
    // Parenting keeps the cargo at its world place, 3 units above the carrier, and hands its
    // collider to the carrier's body.
    cargo.SetParent(&carrier);
    Rb(carrier).SetVelocity({2, 0});
    Steps(50);
    EXPECT_NEAR(carrier.Position().x, 2.0f, 1e-3f);
    EXPECT_EQ(Box(cargo).AttachedRigidbody(), &Rb(carrier));
    const auto hit = Physics::Raycast({2, 10}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &Box(cargo)) << "the cargo's collider travelled with the carrier";
    // The cargo's top is at 3.5, so a ray from y = 10 travels 6.5; the carrier's own top would be
    // met only at 9.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

struct BoundsCase {
    const char* name;
    Vec2 size, offset;
    engine::Vec3 scale;
    float rotation;
    // The extent is the full width and height of the bounds, not half of them.
    Vec2 center, extent;  // object at (10, 20)
};

class Bounds : public BodyTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(Bounds, ComeFromSizeOffsetAndTransformAndMatchWhatCastsHit) {
    const BoundsCase& c = GetParam();
    GameObject& o = Object("o");
    o.SetPosition({10, 20});
    o.SetLocalScale(c.scale);
    o.SetRotation(c.rotation);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(c.size);
    box.SetOffset(c.offset);
    const engine::Bounds b = box.GetBounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(b.size.x, c.extent.x, 1e-4f);
    EXPECT_NEAR(b.size.y, c.extent.y, 1e-4f);
    // Turned cases check the reported bounds only; the casts below compare the faces of unturned
    // boxes.
    if (c.rotation != 0) return;
    // The collider in the world is the same box (no skin).
    const auto hit = Physics::Raycast({b.Min().x - 5, b.center.y}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    const auto top = Physics::Raycast({b.center.x, b.Max().y + 5}, {0, -1}, 10);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top.distance, 5.0f, 1e-4f);
}

// Scale acts on both size and offset: in Scaled, 0.5 * 2 puts the centre at x = 11 and 2 by 1
// becomes 4 by 3. A negative scale flips the offset but leaves the size positive. In QuarterTurn
// the offset (1, 0) turns into (0, 1) and width and height change places.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bounds,
    ::testing::Values(BoundsCase{"Plain", {1, 1}, {0, 0}, {1, 1, 1}, 0, {10, 20}, {1, 1}},
                      BoundsCase{"SizeAndOffset", {2, 1}, {0.5f, -1}, {1, 1, 1}, 0, {10.5f, 19}, {2, 1}},
                      BoundsCase{"Scaled", {2, 1}, {0.5f, 0}, {2, 3, 1}, 0, {11, 20}, {4, 3}},
                      BoundsCase{"MirroredMirrorsTheOffset", {2, 1}, {0.5f, 0}, {-1, 1, 1}, 0, {9.5f, 20}, {2, 1}},
                      BoundsCase{"QuarterTurn", {2, 1}, {1, 0}, {1, 1, 1}, 90, {10, 21}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ResizingAColliderMovesWhatItTouches) {
    GameObject& floor = Ground();
    GameObject& box = Body("box", {0, 0.5f});
    ContactProbe& probe = Probe(box);
    Steps(10);
    // The floor grows about its centre at y = -0.5, so the standing box is suddenly one unit deep
    // in it. The following steps have to push it up to the new top.
    Box(floor).SetSize({20, 3});  // now reaches y = 1
    Steps(30);
    EXPECT_NEAR(Bottom(box), 1.0f, 0.03f);
    // The single enter dates from the first landing. Resizing must not show up to game code as an
    // exit followed by a new enter.
    EXPECT_EQ(probe.Count("CollisionEnter"), 1) << "the standing contact went on";
    EXPECT_EQ(probe.Count("CollisionExit"), 0);
}

}  // namespace
