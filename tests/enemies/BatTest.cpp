#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/Bat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "player/LevelFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Tall grass on the ground that the bat's ground ray sees and the player walks
// through: a bat chasing a standing player (centre at 1.02) feels it 0.28 above
// the player, before it gets there.
constexpr int kGrassLayer = 10;
constexpr float kGrassTop = 0.8f;
constexpr float kBatSpeed = 6;  // 0.1 units a frame

class BatScene : public player_testing::LevelFixture {
protected:
    struct BatConfig {
        Vec2 home{-1, 3};
        float hearingRange = 4;  // hears from 1 to 3 units below and 1 unit to either side
    };
    BatConfig batConfig;

    void SetUp() override {
        LevelFixture::SetUp();
        engine::Physics::IgnoreLayerCollision(kPlayerLayer, kGrassLayer);
        config.start = {-4, 1.02f, 0};
        config.extras = [this](engine::Engine& e) {
            Block(e, "Grass", "Untagged", {0, kGrassTop - 0.15f}, {80, 0.3f}, false, kGrassLayer);
            engine::GameObject& go = e.CreateObject("Bat");
            go.tag = "Enemy";
            go.SetPosition(batConfig.home);
            go.AddComponent<engine::Animator>();
            Bat& b = go.AddComponent<Bat>();
            b.hearingRange = batConfig.hearingRange;
            b.playerLayer = engine::LayerMask::Of(kPlayerLayer);
            b.groundLayer = engine::LayerMask::Of(kGroundLayer);
            b.groundLayer.value |= engine::LayerMask::Of(kGrassLayer).value;
            b.speed = kBatSpeed;
        };
    }

    Bat& bat() { return *engine().FindObjectOfType<Bat>(); }
    Vec3 batAt() { return bat().gameObject().Position(); }
    float batFacing() { return bat().gameObject().LocalScale().x; }
    engine::Animator& batAnimation() { return *bat().gameObject().GetComponent<engine::Animator>(); }
    // Which of its two triggers the bat set in one frame (without a state machine
    // nothing consumes them, so they are cleared first).
    struct Signals {
        bool flying = false, resting = false;
    };
    Signals Frame() {
        engine::Animator& a = batAnimation();
        a.ResetTrigger("isFlying");
        a.ResetTrigger("notFlying");
        Frames(1);
        return {a.IsTriggerSet("isFlying"), a.IsTriggerSet("notFlying")};
    }
    // Frames in which the bat set each trigger.
    struct Counts {
        int flying = 0, resting = 0;
    };
    Counts CountFrames(int n) {
        Counts c;
        for (int i = 0; i < n; ++i) {
            const Signals s = Frame();
            c.flying += s.flying;
            c.resting += s.resting;
        }
        return c;
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).xy().Length(); }
    // One frame's flight from `from` toward `to`: a speed step, or less on arrival.
    static float Step(Vec3 from, Vec3 to) { return std::min(kBatSpeed * kFrame, Distance(from, to)); }

private:
    std::size_t seenTriggers_ = 0;
};

TEST_F(BatScene, RestsAtHomeUntilADashBelowWakesItThenChasesUntilGroundIsBelowAndFliesHome) {
    LoadLevelStanding();
    const Vec3 home = batAt();
    EXPECT_EQ(bat().startPosition, (Vec2{-1, 3}));
    Frames(5);
    EXPECT_FALSE(bat().IsAttacking());
    EXPECT_EQ(batAt(), home);

    player().Dash(true);
    int woke = 0;
    for (int frame = 1; frame <= 20 && !woke; ++frame) {
        Frames(1);
        if (bat().IsAttacking()) woke = frame;
    }
    ASSERT_GT(woke, 0) << "a dash through the space below wakes it";
    ASSERT_TRUE(player().isDashing);

    // The chase goes on after the dash has ended, one speed step a frame toward the player.
    int chaseFrames = 0;
    bool dashEndedDuringChase = false;
    Vec3 before = batAt(), earlier = batAt();
    while (bat().IsAttacking() && chaseFrames < 200) {
        earlier = before;
        before = batAt();
        ASSERT_TRUE(Frame().flying) << "chase frame " << chaseFrames;
        ++chaseFrames;
        const Vec3 target = player().gameObject().Position();
        ASSERT_NEAR(Distance(before, batAt()), kBatSpeed * kFrame, 1e-4f) << "chase frame " << chaseFrames;
        ASSERT_NEAR(Distance(before, target) - Distance(batAt(), target), kBatSpeed * kFrame, 1e-4f);
        ASSERT_EQ(batAt().z, 0.0f);
        ASSERT_EQ(batFacing(), target.x - batAt().x >= 0 ? 1.0f : -1.0f);
        if (!player().isDashing) dashEndedDuringChase = true;
    }
    EXPECT_TRUE(dashEndedDuringChase);
    ASSERT_FALSE(bat().IsAttacking()) << "the ground ray ends the chase";
    // It ended in the first frame that began with grass within 0.5 below, and still
    // moved toward the player in it (checked in the loop).
    EXPECT_LE(before.y, kGrassTop + 0.5f);
    EXPECT_GT(earlier.y, kGrassTop + 0.5f);
    EXPECT_GT(Distance(batAt(), player().gameObject().Position()), 0.1f) << "it had not reached the player";

    // Then straight home, facing it, and settling there.
    const Vec3 turnedAt = batAt();
    EXPECT_FALSE(Frame().flying);
    EXPECT_NEAR(Distance(turnedAt, home) - Distance(batAt(), home), kBatSpeed * kFrame, 1e-4f);
    EXPECT_EQ(batFacing(), home.x - batAt().x >= 0 ? 1.0f : -1.0f);
    for (int frame = 0; frame < 300 && !engine::Approximately(batAt(), home); ++frame) {
        ASSERT_FALSE(Frame().flying);
    }
    ASSERT_EQ(batAt(), home);
    EXPECT_FALSE(bat().IsAttacking());
    // At home "notFlying" comes in every frame.
    const Counts atHome = CountFrames(3);
    EXPECT_EQ(atHome.resting, 3);
    EXPECT_EQ(atHome.flying, 0);
}

TEST_F(BatScene, SetsIsFlyingInEveryFrameOfAChase) {
    LoadLevelStanding();
    player().Dash(true);
    for (int frame = 0; frame < 20 && !bat().IsAttacking(); ++frame) Frames(1);
    ASSERT_TRUE(bat().IsAttacking());
    for (int frame = 0; frame < 10; ++frame) {
        const Signals s = Frame();
        ASSERT_TRUE(bat().IsAttacking());
        EXPECT_TRUE(s.flying) << "frame " << frame;
        EXPECT_FALSE(s.resting) << "frame " << frame;
    }
}

TEST_F(BatScene, ADashBelowWakesItAgainOnItsWayHome) {
    LoadLevelStanding();
    player().Dash(true);
    ASSERT_TRUE(FramesUntil([&] { return bat().IsAttacking(); }, 20));
    ASSERT_TRUE(FramesUntil([&] { return !bat().IsAttacking(); }, 300)) << "the grass ended the chase";
    // Halfway home it hears the standing player below it again.
    ASSERT_TRUE(FramesUntil([&] { return batAt().y > 2.0f; }, 300));
    ASSERT_NE(batAt(), (Vec3{-1, 3, 0}));
    ASSERT_TRUE(player().CanDash());
    player().Dash(true);
    Frames(1);
    EXPECT_TRUE(bat().IsAttacking());
}

struct QuietCase {
    const char* name;
    Vec3 start;
    float gravityScale;
    enum { Walk, Jump, Dash } how;
};

class BatStaysHome : public BatScene, public testing::WithParamInterface<QuietCase> {};

TEST_P(BatStaysHome, UnlessTheDashIsInItsHearingBox) {
    const QuietCase& c = GetParam();
    config.start = c.start;
    config.gravityScale = c.gravityScale;
    LoadLevelStanding();
    const Vec3 home = batAt();
    player().MoveRight(true);
    for (int frame = 0; frame < 90; ++frame) {
        if (c.how == QuietCase::Jump && frame % 30 == 0) player().Jump(true);
        if (c.how == QuietCase::Dash && player().CanDash()) player().Dash(true);
        Frames(1);
        ASSERT_FALSE(bat().IsAttacking()) << "frame " << frame;
    }
    EXPECT_GT(player().gameObject().Position().x, 1.0f) << "the player went past the bat";
    EXPECT_EQ(batAt(), home);
}

INSTANTIATE_TEST_SUITE_P(Passes, BatStaysHome,
                         testing::Values(QuietCase{"WalkingBelow", {-4, 1.02f, 0}, 1, QuietCase::Walk},
                                         QuietCase{"JumpingBelow", {-4, 1.02f, 0}, 1, QuietCase::Jump},
                                         QuietCase{"DashingBeside", {-4, 3, 0}, 0, QuietCase::Dash},
                                         QuietCase{"DashingAbove", {-4, 5, 0}, 0, QuietCase::Dash}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HearingCase {
    const char* name;
    Vec2 player;  // a floating 1 x 1 player, dashing on the spot
    bool heard;
};

class BatHearing : public BatScene, public testing::WithParamInterface<HearingCase> {};

// A bat at (0, 5) with a range of 4 hears from 1 to 3 units below it, 1 unit to
// either side, and 0.1 lower through the cast: a 1 x 1 player is heard while its
// box reaches into that.
TEST_P(BatHearing, HearsADashOnlyInsideTheBoxBelowIt) {
    const HearingCase& c = GetParam();
    config.gravityScale = 0;
    config.dashSpeed = 0;
    config.start = {c.player.x, c.player.y, 0};
    batConfig = {{0, 5}, 4};
    LoadLevelAlive();
    Frames(2);
    ASSERT_FALSE(bat().IsAttacking());
    player().Dash(true);
    ASSERT_TRUE(player().isDashing);
    Frames(3);
    EXPECT_EQ(player().gameObject().Position().xy(), c.player) << "it dashed on the spot";
    EXPECT_EQ(bat().IsAttacking(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Places, BatHearing,
                         testing::Values(HearingCase{"Below", {0, 3}, true},
                                         HearingCase{"JustInsideTheSide", {1.45f, 3}, true},
                                         HearingCase{"JustOutsideTheSide", {1.55f, 3}, false},
                                         HearingCase{"JustBelowTheBat", {0, 4.45f}, true},
                                         HearingCase{"LevelWithTheBat", {0, 4.55f}, false},
                                         HearingCase{"ReachedByTheSweep", {0, 1.45f}, true},
                                         HearingCase{"BelowTheSweep", {0, 1.35f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatScene, AHomeCloseAboveTheGroundEndsEachChaseInTheFrameThatStartsIt) {
    // 0.4 above the grass; it hears the top of a standing player's box.
    static_assert(kGrassTop + 0.4f - 1.6f / 4 > 0.52f);
    batConfig = {{-1, kGrassTop + 0.4f}, 1.6f};
    LoadLevelStanding();
    const Vec3 home = batAt();
    player().Dash(true);
    int chaseSteps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const Vec3 before = batAt();
        const bool dashing = player().isDashing;
        const bool chased = Frame().flying;
        const Vec3 target = player().gameObject().Position();
        ASSERT_FALSE(bat().IsAttacking()) << "frame " << frame;
        if (chased) {
            ++chaseSteps;
            EXPECT_TRUE(dashing || player().isDashing) << "it only moves at the player while heard dashing";
            EXPECT_NEAR(Distance(before, target) - Distance(batAt(), target), Step(before, target), 1e-4f);
        }
    }
    EXPECT_GT(chaseSteps, 0);
    EXPECT_LT(chaseSteps, 18) << "only the frames with the dash inside its hearing box";
    EXPECT_EQ(batAt(), home) << "it flew back home after each step";
}

TEST_F(BatScene, FacesRightWhenLevelWithThePlayerInX) {
    // A floating player dashes from the left and stops under the bat's right half;
    // the bat, coming from the right, ends on the player's own x.
    config.gravityScale = 0;
    config.start = {-4, 1.7f, 0};
    batConfig = {{0.5f, 3.7f}, 4};
    LoadLevelStanding();
    player().Dash(true);
    for (int frame = 0; frame < 20 && !bat().IsAttacking(); ++frame) Frames(1);
    ASSERT_TRUE(bat().IsAttacking());
    Frames(30);
    ASSERT_TRUE(bat().IsAttacking()) << "no ground within 0.5 below the player's height";
    const Vec3 target = player().gameObject().Position();
    ASSERT_LT(target.x, 0.5f) << "the bat flew left to reach it";
    ASSERT_EQ(batAt().x, target.x);
    EXPECT_EQ(batFacing(), 1.0f);
}

TEST_F(BatScene, WithoutAPlayerItNeverWakesAndAChaseMovesNothingUntilTheGroundEndsIt) {
    LoadLevelStanding();
    player().Dash(true);
    for (int frame = 0; frame < 20 && !bat().IsAttacking(); ++frame) Frames(1);
    ASSERT_TRUE(bat().IsAttacking());
    Frames(3);
    engine().Destroy(player().gameObject());
    Frames(1);
    ASSERT_EQ(engine().FindObjectOfType<Player>(), nullptr);

    const Vec3 stopped = batAt();
    const Counts chasingNobody = CountFrames(30);
    EXPECT_TRUE(bat().IsAttacking());
    EXPECT_EQ(batAt(), stopped);
    EXPECT_EQ(chasingNobody.flying, 0) << "no \"isFlying\" without a player";

    // Ground appearing just below ends the chase; the bat flies home and stays there.
    Block(engine(), "Ledge", "Ground", {stopped.x, stopped.y - 0.4f}, {1, 0.2f}, false, kGroundLayer);
    Frames(1);
    EXPECT_FALSE(bat().IsAttacking());
    Frames(120);
    EXPECT_EQ(batAt(), (Vec3{-1, 3, 0}));
    EXPECT_FALSE(bat().IsAttacking());
}

TEST_F(BatScene, ASwitchedOffBatGetsNoFrames) {
    LoadLevelStanding();
    player().Dash(true);
    for (int frame = 0; frame < 20 && !bat().IsAttacking(); ++frame) Frames(1);
    ASSERT_TRUE(bat().IsAttacking());
    bat().SetEnabled(false);
    const Vec3 stopped = batAt();
    const Counts off = CountFrames(30);
    EXPECT_EQ(batAt(), stopped);
    EXPECT_EQ(off.flying + off.resting, 0);

    bat().SetEnabled(true);
    Frames(1);
    EXPECT_NE(batAt(), stopped);
}

}  // namespace
