// Kinematic bodies: what the layer adds to Box2D for moving platforms. They feel
// static and kinematic triggers as any body does, and carry what stands on them.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/PhysicsScene.h"
#include "platform/physics/PhysicsMaterial.h"

namespace {

using engine::Vec2;
using testing_support::ContactProbe;

// The platforms are moved in two ways, by a velocity and by SetPosition from game code. The
// trigger tests count calls, and the carrying tests compare the rider's position with the
// platform's.
class KinematicBodies : public testing_support::PhysicsScene {};

TEST_F(KinematicBodies, AKinematicBodyEntersStaysInAndLeavesAStaticTrigger) {
    engine::GameObject& platform = Body("Platform", {0, 0}, {1, 1}, BodyType::Kinematic, 0);
    Rb(platform).SetVelocity({5, 0});
    // The wall covers x from 2.75 to 3.25. The platform touches it with its centre at 2.25 and
    // leaves it at 3.75, about 15 steps later, and the 60 steps take it on to 6.
    engine::GameObject& wall = StaticBox("Wall", {3, 0}, {0.5f, 2}, true);
    ContactProbe& mine = Probe(platform);
    ContactProbe& theirs = Probe(wall);
    Steps(60);  // passes through it at 0.1 per step
    EXPECT_EQ(mine.Count("TriggerEnter"), 1);
    EXPECT_EQ(theirs.Count("TriggerEnter"), 1);
    EXPECT_EQ(mine.Count("TriggerExit"), 1);
    EXPECT_EQ(theirs.Count("TriggerExit"), 1);
    EXPECT_GT(mine.Count("TriggerStay"), 5);
    // Checked before the pointer is used below, since a failed count above does not stop the test.
    ASSERT_NE(mine.First("TriggerEnter"), nullptr);
    EXPECT_EQ(mine.First("TriggerEnter")->other, "Wall");
    EXPECT_EQ(mine.Count("CollisionEnter"), 0) << "a trigger, not a collision";
}

// A is a trigger and B is not, which is enough for the pair to meet. C passes through Solid at the
// same speed as A, always six units behind it, so C's probe could only hear of Solid.
TEST_F(KinematicBodies, TwoKinematicBodiesMeetOnceAndASolidPairStaysSilent) {
    engine::GameObject& a = Body("A", {0, 0}, {1, 1}, BodyType::Kinematic, 0, true);
    engine::GameObject& b = Body("B", {3, 0}, {1, 1}, BodyType::Kinematic, 0);
    Rb(a).SetVelocity({5, 0});
    StaticBox("Solid", {-3, 0}, {1, 1});
    engine::GameObject& c = Body("C", {-6, 0}, {1, 1}, BodyType::Kinematic, 0);
    Rb(c).SetVelocity({5, 0});
    ContactProbe& pa = Probe(a);
    ContactProbe& pb = Probe(b);
    ContactProbe& pc = Probe(c);
    Steps(60);  // A passes B by two units
    EXPECT_EQ(pa.Count("TriggerEnter"), 1);
    EXPECT_EQ(pb.Count("TriggerEnter"), 1);
    EXPECT_EQ(pa.Count("TriggerExit"), 1);
    EXPECT_TRUE(pc.calls.empty()) << "solid kinematic against static: no contact at all";
}

TEST_F(KinematicBodies, DestroyingATriggerEndsTheOverlapForBothSides) {
    engine::GameObject& platform = Body("Platform", {0, 0}, {1, 1}, BodyType::Kinematic, 0);
    engine::GameObject& zone = StaticBox("Zone", {0, 0}, {3, 3}, true);
    ContactProbe& mine = Probe(platform);
    Steps(3);
    ASSERT_EQ(mine.Count("TriggerEnter"), 1);
    engine().Destroy(zone);
    Steps(3);
    EXPECT_EQ(mine.Count("TriggerExit"), 1);
    // Taken after the exit, so that a stay from the destroyed zone would show up as a rise in the
    // next three steps.
    const int stays = mine.Count("TriggerStay");
    Steps(3);
    EXPECT_EQ(mine.Count("TriggerStay"), stays);
}

// The rider starts exactly on the platform, whose top is at 0.25, and is carried sideways first
// and then down. Beside stands on still ground and must not be moved.
TEST_F(KinematicBodies, ABodyStandingOnAMovingPlatformRidesItAndKeepsItsOwnVelocity) {
    engine::Physics::SetGravity({0, -9.81f});
    engine::GameObject& platform = Body("Platform", {0, 0}, {4, 0.5f}, BodyType::Kinematic, 0);
    engine::GameObject& rider = Body("Rider", {0, 0.75f}, {1, 1});
    engine::GameObject& beside = Body("Beside", {30, 1.02f}, {1, 1});  // on ground that stands
    Ground("Floor").SetPosition({30, 0});
    Steps(10);
    Rb(platform).SetVelocity({2, 0});
    const float start = rider.Position().x;
    for (int i = 0; i < 50; ++i) {
        // Clearing x before each step keeps friction from building up a speed of the rider's own,
        // so the two units must come from being carried. y is written back unchanged, leaving
        // gravity and the support alone.
        Rb(rider).SetVelocity({0, Rb(rider).Velocity().y});  // a player at rest writes 0 every frame
        Steps(1);
    }
    EXPECT_NEAR(rider.Position().x - start, 2.0f, 0.05f) << "one second at 2 units per second";
    // The platform's 2 units a second do not appear in the rider's own velocity, so game code
    // reads back what it wrote.
    EXPECT_NEAR(Rb(rider).Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Bottom(rider), 0.25f, 0.03f);
    EXPECT_NEAR(beside.Position().x, 30.0f, 1e-4f);

    Rb(platform).SetVelocity({0, -1});  // going down: the rider follows instead of falling behind
    Steps(25);
    // Measured against the platform's present top, which has gone down 0.5 units in the 25 steps,
    // from 0.25 to -0.25.
    EXPECT_NEAR(Bottom(rider) - Box(platform).GetBounds().Max().y, 0.0f, 0.03f);
}

// The platform gets no velocity from the test, just new positions, so what carries the rider has
// to come from the change of place.
TEST_F(KinematicBodies, APlatformPutInPlaceByGameCodeCarriesItsRiderAndStandsExactlyThere) {
    engine::Physics::SetGravity({0, -9.81f});
    engine::GameObject& platform = Body("Platform", {0, 0}, {4, 0.5f}, BodyType::Kinematic, 0);
    engine::GameObject& rider = Body("Rider", {0, 0.75f}, {1, 1});
    // The grip of a player at rest.
    Box(rider).SetSharedMaterial(std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"Grip", 4, 0}));
    Steps(10);
    const float start = rider.Position().x;
    float x = 0;
    for (int i = 0; i < 60; ++i) {
        x += 1.0f / 30.0f;  // moved by its position, two units a second at 60 frames a second
        platform.SetPosition({x, 0, 0});
        Rb(rider).SetVelocity({0, Rb(rider).Velocity().y});
        // Steps are 0.02 s, so 60 of these frames hold about 50 steps. In some frames the platform
        // is moved without a step, and a later step has to carry the rider over that distance too.
        Frames(1, 1.0f / 60.0f);
    }
    // Compared exactly: the steps must not write back a slightly different place than the one game
    // code set.
    EXPECT_EQ(platform.Position().x, x) << "stands exactly where it was put";
    EXPECT_NEAR(rider.Position().x - start, x, 0.05f) << "carried without slipping";
    EXPECT_NEAR(Bottom(rider), 0.25f, 0.03f);
}

}  // namespace
