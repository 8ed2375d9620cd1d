/*
 * Checks when the player may jump or dash and what each does to velocity, gravity, dust, sound and
 * the dash button. Both moves have two entries, a button method taking a pressed flag and an input
 * action, and the tests pin down where these differ. Jumps also depend on the coyote timer, which
 * counts from leaving the ground. Dash tests step in frames of 1/64 s, which a float holds
 * exactly, so the frame in which a dash ends can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"

using namespace engine;
using player_testing::LevelFixture;

namespace {

class PlayerJump : public LevelFixture {};

TEST_F(PlayerJump, ButtonKeepsHorizontalVelocityActionUsesMoveInputWithoutFrameTime) {
    config.usingKeyboard = false;
    LoadLevelStanding();
    // Stores a move input of 0.5 that the per-frame move ignores here, but that the jump action
    // reads later in the test.
    player().OnMove(InputContext{{0.5f, 0}});
    player().MoveRight(true);
    Frames(1);
    const float runSpeed = config.moveSpeed * kFrame;
    ASSERT_FLOAT_EQ(body().Velocity().x, runSpeed) << "the move action does not steer without usingKeyboard";

    player().Jump(false);
    EXPECT_NE(body().Velocity().y, config.jumpSpeed) << "a release does not jump";
    EXPECT_EQ(DustCount(jumpDust), 0);

    // The button jump replaces only the vertical velocity and keeps the running speed.
    player().Jump(true);
    EXPECT_EQ(body().Velocity(), (Vec2{runSpeed, config.jumpSpeed}));
    EXPECT_EQ(DustCount(jumpDust), 1);
    EXPECT_TRUE(Playing("JumpSound"));

    // Silences the first jump, so that the next sound check can only be met by the action.
    StopSounds();
    // The action also rewrites the horizontal velocity from the stored input, as 0.5 x moveSpeed
    // with no frame time factor, unlike runSpeed above.
    player().OnJump(InputContext{});
    EXPECT_EQ(body().Velocity(), (Vec2{0.5f * config.moveSpeed, config.jumpSpeed}));
    EXPECT_EQ(DustCount(jumpDust), 2) << "a second accepted jump in the same frame makes a second puff";
    EXPECT_TRUE(Playing("JumpSound"));

    DustTrail* puff = FindDust(jumpDust);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->gameObject().Position(), position());
    EXPECT_EQ(puff->gameObject().Parent(), nullptr) << "the puff stays where it was put";
}

TEST_F(PlayerJump, ButtonSoundNeedsTheRegisteredServiceActionSoundFindsOneBySearch) {
    LoadLevelStanding();
    AudioManager* service = engine().FindObjectOfType<AudioManager>();
    ASSERT_NE(service, nullptr);
    // Clears only the registered pointer. The AudioManager object stays in the scene, where a
    // search can still find it.
    AudioManager::instance = nullptr;

    player().Jump(true);
    EXPECT_FLOAT_EQ(body().Velocity().y, config.jumpSpeed) << "the jump goes on without its sound";
    EXPECT_FALSE(service->sounds[0].source->IsPlaying());

    player().OnJump(InputContext{});
    EXPECT_TRUE(service->sounds[0].source->IsPlaying()) << service->sounds[0].name;
    // The pointer is static and outlives this test body, so it is put back.
    AudioManager::instance = service;
}

struct CoyoteCase {
    const char* name;
    float coyoteSeconds;
    bool late;  // tried at the first frame the window has passed
    bool accepted;
};

class PlayerCoyote : public LevelFixture, public ::testing::WithParamInterface<CoyoteCase> {};

// The character walks off the right end of a ledge and tries to jump at a chosen timer value. With
// a window of 0.1 s, the inside case jumps in the last frame whose timer is below 0.1, and the
// late case in the first frame at or above it. A window of 0 has no inside frame, so it appears
// only as a late case.
TEST_P(PlayerCoyote, JumpAfterWalkingOffALedgeOnlyWithinTheWindow) {
    const CoyoteCase& c = GetParam();
    config.coyoteSeconds = c.coyoteSeconds;
    // Without the usual ground there is nothing below the ledge to land on and restore the jump.
    config.withGround = false;
    config.start = {-1, 1.02f, 0};
    config.extras = [](Engine& e) { Block(e, "Ledge", "Ground", {-10, 0}, {20, 1}, false, kGroundLayer); };
    LoadLevelStanding();
    player().MoveRight(true);
    // A timer above 0 shows that the character has left the ledge.
    ASSERT_TRUE(FramesUntil([&] { return player().CoyoteTimer() > 0; }));

    if (c.late) {
        ASSERT_TRUE(FramesUntil([&] { return player().CoyoteTimer() >= c.coyoteSeconds; }));
    } else {
        // The last frame whose timer is still inside the window.
        ASSERT_TRUE(FramesUntil([&] { return player().CoyoteTimer() + kFrame >= c.coyoteSeconds; }));
        ASSERT_LT(player().CoyoteTimer(), c.coyoteSeconds);
        ASSERT_EQ(player().MyState(), Player::State::Falling);
    }
    EXPECT_EQ(player().CanJump(), c.accepted);
    player().Jump(true);
    if (c.accepted)
        EXPECT_FLOAT_EQ(body().Velocity().y, config.jumpSpeed);
    else
        EXPECT_LT(body().Velocity().y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayerCoyote,
                         ::testing::Values(CoyoteCase{"ShortWindowInside", 0.1f, false, true},
                                           CoyoteCase{"ShortWindowPassed", 0.1f, true, false},
                                           CoyoteCase{"LongWindowInside", 0.25f, false, true},
                                           CoyoteCase{"LongWindowPassed", 0.25f, true, false},
                                           CoyoteCase{"NoWindow", 0.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The timer starts at takeoff, not at the top of the jump, so the rise uses up part of the window.
// A long window of 0.5 s and a slow jump of 4 let the fall begin with some of it left.
TEST_F(PlayerJump, NoCoyoteJumpWhileRisingThenOnlyWithinTheWindowFromLeavingTheGround) {
    config.coyoteSeconds = 0.5f;
    config.jumpSpeed = 4;
    LoadLevelStanding();
    player().Jump(true);
    bool fallStarted = false, windowOpened = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const bool falling = player().MyState() == Player::State::Falling;
        fallStarted = fallStarted || falling;
        if (!fallStarted) {
            ASSERT_FALSE(player().CanJump()) << "frame " << i << ": still rising";
            if (player().CoyoteTimer() > 0) {
                const float vy = body().Velocity().y;
                // An accepted jump would reset the vertical velocity to 4, so an unchanged value
                // shows the refusal.
                player().Jump(true);
                ASSERT_FLOAT_EQ(body().Velocity().y, vy) << "frame " << i << ": refused while rising";
            }
        }
        // Whenever a jump is allowed in this loop, the character must be falling and the timer
        // still inside the window.
        if (player().CanJump()) {
            windowOpened = true;
            ASSERT_TRUE(falling);
            ASSERT_LT(player().CoyoteTimer(), config.coyoteSeconds);
        }
    }
    EXPECT_TRUE(fallStarted);
    EXPECT_TRUE(windowOpened) << "the fall began inside the window measured from leaving the ground";
}

// Shares the stepping helpers of the dash tests. They pass kExactFrame where the dash timer
// matters, since another frame length would change the expected frame counts.
class PlayerDash : public LevelFixture {
protected:
    void FaceLeft() {
        player().MoveLeft(true);
        // The turn happens in the per-frame step, so the button must be held for one frame. The
        // facing stays after the release.
        Frames(1);
        player().MoveLeft(false);
    }
    // Frames of 1/64 s until the running dash ends; -1 if it does not within the limit.
    int FramesUntilDashEnds(int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kExactFrame);
            if (!player().isDashing) return i;
        }
        return -1;
    }
    // Must return void, because ASSERT_TRUE leaves the function without a value. The refill needs
    // the character on the ground.
    void WaitForRefill() {
        ASSERT_TRUE(FramesUntil([&] { return player().CanDash(); }, 60, kExactFrame));
    }
};

// The value endFrame is the first frame in which the dash is over. For 0.3 s, 19 frames use
// 0.296875 and leave 0.003125, so frame 20 ends it. For 0.25 s, 16 frames reach exactly 0, which
// still counts as dashing, so frame 17 ends it.
struct DashLengthCase {
    const char* name;
    float startingTime;
    int endFrame;
};

class PlayerDashLength : public PlayerDash, public ::testing::WithParamInterface<DashLengthCase> {};

TEST_P(PlayerDashLength, EndsInTheFirstFrameItsTimeDropsBelowZero) {
    const DashLengthCase& c = GetParam();
    config.dashingTime = c.startingTime;
    LoadLevelStanding();
    // Read before the dash, which sets the gravity scale to 0 and must restore this value at its
    // end.
    const float gravity = body().GravityScale();
    FaceLeft();
    player().MoveRight(true);  // held buttons do not steer a dash
    // The direction comes from the facing, so the dash goes left although the right button is
    // held.
    player().Dash(true);
    EXPECT_TRUE(Playing("Dash"));
    EXPECT_EQ(body().Velocity(), (Vec2{-config.dashSpeed, 0}));
    EXPECT_FLOAT_EQ(body().GravityScale(), 0);
    EXPECT_FALSE(player().CanDash());

    for (int frame = 1; frame < c.endFrame; ++frame) {
        Frames(1, kExactFrame);
        ASSERT_TRUE(player().isDashing) << "frame " << frame;
        ASSERT_NEAR(body().Velocity().x, -config.dashSpeed, 0.05f) << "frame " << frame;
    }
    Frames(1, kExactFrame);
    EXPECT_FALSE(player().isDashing);
    EXPECT_FLOAT_EQ(body().GravityScale(), gravity);
    // In the 0.25 case this shows that the configured time serves the first dash only.
    EXPECT_FLOAT_EQ(player().DashingTime(), 0.3f) << "reloaded with 0.3, not the starting amount";
}

INSTANTIATE_TEST_SUITE_P(Lengths, PlayerDashLength,
                         ::testing::Values(DashLengthCase{"Default", 0.3f, 20},
                                           DashLengthCase{"ExactlyZeroStillRuns", 0.25f, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlayerDashEndedEarly : public PlayerDash, public ::testing::WithParamInterface<bool> {};

// Stopping a dash by hand does not reload its timer. Six frames use 0.09375 of 0.3 s, and the
// remaining 0.20625 s is 13.2 frames, so the next dash ends in its 14th. That one runs out by
// itself, which reloads 0.3 s and gives the third dash 20 frames.
TEST_P(PlayerDashEndedEarly, LeavesTheRemainderForTheNextDashThenTheFullReload) {
    const bool byAction = GetParam();
    LoadLevelStanding();
    player().Dash(true);
    Frames(6, kExactFrame);
    if (byAction)
        player().OnDash(InputContext{});
    else
        player().Dash(false);
    EXPECT_FALSE(player().isDashing);
    EXPECT_NEAR(body().Velocity().x, config.dashSpeed, 0.05f) << "ending a dash leaves the velocity";
    EXPECT_NEAR(player().DashingTime(), 0.3f - 6 * kExactFrame, 1e-6f);

    // Even with time left over, a new dash has to wait until the ground has refilled it.
    WaitForRefill();
    player().Dash(true);
    EXPECT_EQ(FramesUntilDashEnds(), 14) << "only the 0.20625 s left";
    WaitForRefill();
    player().Dash(true);
    EXPECT_EQ(FramesUntilDashEnds(), 20) << "the full 0.3 s again";
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayerDashEndedEarly, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DashActionAgain" : "DashFalse"; });

// The step copies CanDash to the button before it refills the dash, so the button lags by a frame.
// After the dash ends, the first frame copies false and then refills, and the second copies true.
TEST_F(PlayerDash, ButtonMirrorsCanDashFromTheNextFrameOn) {
    LoadLevelStanding();
    Button& button = *player().dashButton.get();
    EXPECT_TRUE(button.interactable);
    player().Dash(true);
    EXPECT_TRUE(button.interactable) << "mirrored in the per-frame step, not at once";
    Frames(1, kExactFrame);
    EXPECT_FALSE(button.interactable);

    ASSERT_GT(FramesUntilDashEnds(), 0);
    EXPECT_FALSE(button.interactable);
    Frames(1, kExactFrame);
    EXPECT_TRUE(player().CanDash()) << "refilled on the ground";
    EXPECT_FALSE(button.interactable) << "shows the value from before the refill";
    Frames(1, kExactFrame);
    EXPECT_TRUE(button.interactable);

    // The button is optional, and a dash must run its full length without one.
    player().dashButton = nullptr;
    player().Dash(true);
    EXPECT_EQ(FramesUntilDashEnds(), 20) << "the timer runs without a button";
    WaitForRefill();
}

// Starts 30 units up, so that a whole dash ends well before landing.
TEST_F(PlayerDash, OneDashInTheAirTheNextNeedsTheGround) {
    config.start = {0, 30, 0};
    LoadLevelAlive();
    Frames(2);
    ASSERT_TRUE(player().CanDash());
    player().Dash(true);
    EXPECT_FLOAT_EQ(body().Velocity().x, config.dashSpeed);
    ASSERT_EQ(FramesUntilDashEnds(), 20);
    // Gives the normal move time to bring the horizontal velocity back to 0, so that a second dash
    // would show.
    Frames(2);
    EXPECT_FALSE(player().CanDash());

    const float gravity = body().GravityScale();
    player().Dash(true);
    EXPECT_FALSE(player().isDashing);
    EXPECT_FLOAT_EQ(body().Velocity().x, 0) << "no second dash in the air";
    EXPECT_FLOAT_EQ(body().GravityScale(), gravity);

    ASSERT_TRUE(FramesUntil([&] { return player().CanDash(); }));
    EXPECT_LT(position().y, 1.2f) << "refilled only on landing";
    player().Dash(true);
    EXPECT_TRUE(player().isDashing);
}

// A jump during a dash is accepted exactly when canDashJump equals button: set, it lets the button
// through and refuses the action, and cleared, it does the reverse.
struct DashJumpCase {
    const char* name;
    bool canDashJump;
    bool button;
    bool accepted;
};

class PlayerDashJump : public PlayerDash, public ::testing::WithParamInterface<DashJumpCase> {};

TEST_P(PlayerDashJump, TheTwoJumpEntriesReadCanDashJumpInOppositeSenses) {
    const DashJumpCase& c = GetParam();
    config.canDashJump = c.canDashJump;
    LoadLevelStanding();
    player().Dash(true);
    Frames(2, kExactFrame);
    ASSERT_TRUE(player().isDashing);
    if (c.button)
        player().Jump(true);
    else
        player().OnJump(InputContext{});
    if (!c.accepted) {
        // With gravity off during the dash, a refused jump leaves the vertical velocity near 0.
        EXPECT_NEAR(body().Velocity().y, 0, 0.01f);
        EXPECT_EQ(DustCount(jumpDust), 0);
        return;
    }
    EXPECT_FLOAT_EQ(body().Velocity().y, config.jumpSpeed);
    // Seven frames of the dash have now passed, well short of the 20 it lasts, so gravity is still
    // off.
    Frames(5, kExactFrame);
    EXPECT_FLOAT_EQ(body().Velocity().y, config.jumpSpeed) << "gravity stays 0 until the dash ends";
    EXPECT_EQ(player().MyState(), Player::State::Idle) << "a dash off the ground shows as Idle";
    EXPECT_EQ(bodyCollider().SharedMaterial(), nullptr) << "no friction material in the air, even when Idle";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerDashJump,
                         ::testing::Values(DashJumpCase{"SetButtonJumps", true, true, true},
                                           DashJumpCase{"SetActionRefused", true, false, false},
                                           DashJumpCase{"ClearButtonRefused", false, true, false},
                                           DashJumpCase{"ClearActionJumps", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
