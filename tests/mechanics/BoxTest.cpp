/*
 * Drives a box between two end markers in its two modes. A plain box is stepped by frames and
 * waits at its ends by counting them, while a physics platform is moved by its body's velocity,
 * turns without waiting and is stopped by a wall. The tests choose the speed so that the travel
 * per frame or step is a round number, then compare positions after a fixed count. Activate and
 * DeActivate are called directly, in the place of a button.
 */
#include <gtest/gtest.h>

#include "mechanics/Box.h"
#include "mechanics/MechanicsScene.h"

namespace {

using engine::Vec2;

class Boxes : public mechanics_testing::MechanicsScene {
protected:
    // A box at `at` shuttling between A and B; a kinematic body carries it.
    ::Box& Make(Vec2 at, Vec2 a, Vec2 b, bool platform, ::Box::Direction axis = ::Box::Direction::Horizontal) {
        engine::GameObject& o = Body("Box", at, {2, 0.5f}, BodyType::Kinematic, 0);
        // The leading :: is needed because the fixture has its own Box(object) helper, used for
        // the rider below, which hides the component's class name.
        auto& box = o.AddComponent<::Box>();
        box.isPlatform = platform;
        box.pointALeftLowest = &Marker("A", a);
        box.pointBRightHighest = &Marker("B", b);
        box.moveDirection = axis;
        box.moveSpeed = 3;
        return box;
    }
    static float X(::Box& b) { return b.gameObject().Position().x; }
};

TEST_F(Boxes, ABoxStartingBetweenItsEndsNeverMoves) {
    ::Box& box = Make({1, 0}, {0, 0}, {4, 0}, false);
    // The start at x 1 is neither end, and it is at an end that a box gets its leave to move, so
    // canMove stays false.
    Frames(60);
    EXPECT_EQ(X(box), 1.0f);
    EXPECT_FALSE(box.canMove);
}

TEST_F(Boxes, WaitsAreCountedInFramesAtEachEnd) {
    ::Box& box = Make({0, 0}, {0, 0}, {1, 0}, false);
    box.moveSpeed = 30;  // half a unit per frame
    box.waitingTimeInLowerPosition = 1;
    box.waitingTimeInHigherPosition = 3;
    Frames(1);  // at A: a wait of 1 leaves at once
    EXPECT_FLOAT_EQ(X(box), 0.5f);
    Frames(1);  // arrives at B
    EXPECT_FLOAT_EQ(X(box), 1.0f);
    // The box arrived at B in the frame before. With a wait of 3 the count reaches 1 and 2 in
    // these frames, and the third lets it go.
    Frames(2);
    EXPECT_FLOAT_EQ(X(box), 1.0f) << "stands still for 2 frames";
    Frames(1);
    EXPECT_FLOAT_EQ(X(box), 0.5f) << "leaves in the third frame after its arrival";
    EXPECT_EQ(box.boxState, ::Box::State::FromBtoA);

    Frames(1);  // back at A
    engine().SetTimeScale(0);
    // Set after the arrival at A, so the wait is read while it is being counted: three frames
    // bring the count to 3 and the fourth reaches 4.
    box.waitingTimeInLowerPosition = 4;
    Frames(3);
    EXPECT_EQ(box.timerInteger, 3) << "the wait goes on counting while paused";
    Frames(1);
    EXPECT_TRUE(box.canMove);
    // The count needs no elapsed time, but the step is speed times elapsed time, which is 0 at
    // time scale 0.
    EXPECT_FLOAT_EQ(X(box), 0.0f) << "but the move itself stands still";
}

TEST_F(Boxes, APhysicsPlatformTurnsAtItsEndsWithoutWaiting) {
    ::Box& box = Make({0, 0}, {0, 0}, {2, 0}, true);
    // Far longer than the 100 steps below, so the platform could not come back if it honoured the
    // wait.
    box.waitingTimeInHigherPosition = 1000;
    float furthest = 0;
    bool cameBack = false;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        furthest = std::max(furthest, X(box));
        // Both halves matter: the box must have passed B at x 2 at some step and later be nearer
        // to A than x 1.
        cameBack |= furthest > 2 && X(box) < 1;
    }
    EXPECT_TRUE(cameBack);
    EXPECT_LT(furthest, 2.0f + 3 * 0.02f + 1e-4f) << "at most one frame's travel past B";
}

TEST_F(Boxes, OnlyAWallStopsAPlatformAndActivateLetsItGoOn) {
    ::Box& box = Make({0, 5}, {0, 5}, {10, 5}, true);
    Steps(5);
    box.DeActivate();
    Steps(3);
    EXPECT_FLOAT_EQ(Rb(box.gameObject()).Velocity().x, 3.0f) << "a button's release keeps the velocity";
    box.Activate();

    engine::GameObject& wall = StaticBox("Wall", {4, 5}, {0.5f, 3}, true);
    wall.tag = "Wall";
    // The loop is bounded so that a platform that misses the wall fails the assertion below
    // instead of hanging the test. At 0.06 a step, 100 steps cover 6 units, more than the way to
    // the wall.
    for (int i = 0; i < 100 && box.isActive; ++i) Steps(1);
    ASSERT_FALSE(box.isActive) << "a kinematic platform feels a static trigger";
    EXPECT_EQ(Rb(box.gameObject()).Velocity(), Vec2(0, 0));
    const float stoppedAt = X(box);
    // The wall's near face is at 4 - 0.25 = 3.75 and the box reaches 1 ahead of its centre, so
    // contact comes at about x 2.75.
    EXPECT_NEAR(stoppedAt, 4 - 0.25f - 1, 0.1f);
    Steps(20);
    EXPECT_EQ(X(box), stoppedAt);

    engine().Destroy(wall);
    box.Activate();
    Steps(10);
    // Ten steps of 3 * 0.02 give 0.6 units, just over the 0.5 asked for.
    EXPECT_GT(X(box), stoppedAt + 0.5f) << "goes on in the direction of its state";
}

TEST_F(Boxes, APlatformCarriesAPlayerStandingOnIt) {
    ::Box& box = Make({0, 0}, {0, 0}, {6, 0}, true);
    // Half the platform's height plus half the rider's is 0.25 + 0.4 = 0.65, so the rider starts
    // in contact and does not drop first.
    engine::GameObject& rider = Body("Rider", {0, 0.65f}, {0.8f, 0.8f});
    // The grip a standing player has (its idle material).
    Box(rider).SetSharedMaterial(std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"Grip", 5, 0}));
    // Sixty steps carry the platform about 3.6 units, short of its end at 6, so no turn disturbs
    // the rider.
    Steps(60);
    EXPECT_NEAR(rider.Position().x - X(box), 0.0f, 0.3f) << "the rider keeps its place on the platform";
    EXPECT_GT(X(box), 2.0f);
    EXPECT_NEAR(rider.Position().y, 0.65f, 0.05f);
}

}  // namespace
