/*
 * Checks what happens when the player touches hazards, enemies, launchers, springs, the ground and
 * crates. Each test adds its obstacle through config.extras, or after loading, then walks, dashes,
 * jumps or falls into it and reads the result from the player, its body and the log. The positions
 * are chosen against a player 1 unit wide that rests at y = 1, so moving an obstacle changes which
 * side is hit or how long the approach takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "enemies/Enemy.h"
#include "mechanics/BounceBlock.h"
#include "progress/SaveSystem.h"

using namespace engine;
using player_testing::LevelFixture;

namespace {

class PlayerContacts : public LevelFixture {
protected:
    // A trigger, so the player passes into it instead of being stopped by it.
    static GameObject& Hazard(Engine& e, Vec2 at) { return Block(e, "Spikes", "Hazard", at, {1, 1}, true); }

    // With the collider off and gravity and velocity at zero, a dead player stays where it died
    // and touches nothing more.
    void ExpectDeadAndFrozen() {
        EXPECT_FALSE(player().IsAlive());
        EXPECT_FALSE(bodyCollider().IsEnabled());
        EXPECT_FLOAT_EQ(body().GravityScale(), 0);
        EXPECT_EQ(body().Velocity(), (Vec2{0, 0}));
        EXPECT_TRUE(Triggered(animation(), "isDead"));
        EXPECT_TRUE(Playing("Dying"));
    }
};

TEST_F(PlayerContacts, HazardKillsEvenBeforeTheAppearingEventAndTheDeathIsSaved) {
    // Spans x from -0.2 to 0.8 and so overlaps the player from the start. Alive is not called
    // here, which makes this a death of a still inert player.
    config.extras = [](Engine& e) { Hazard(e, {0.3f, 1.0f}); };
    LoadLevel();
    ASSERT_TRUE(FramesUntil([&] { return LevelSystem::deaths > 0; }, 10));
    ExpectDeadAndFrozen();
    EXPECT_EQ(LevelSystem::deaths, 1);
    EXPECT_EQ(Saves(), 1u);
    auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->deathData, 1);
}

TEST_F(PlayerContacts, TwoHazardsInTheSameStepCountOneDeath) {
    // Both hazards overlap the player at the start, so the second contact arrives although the
    // first has already killed. Deaths, saves and the animation trigger must each show it once.
    config.extras = [](Engine& e) {
        Hazard(e, {0.3f, 1.0f});
        Hazard(e, {-0.3f, 1.0f});
    };
    LoadLevelAlive();
    Frames(5);
    EXPECT_EQ(LevelSystem::deaths, 1);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(animation().TriggerHistory(), (std::vector<std::string>{"isDead"}));
}

TEST_F(PlayerContacts, EveryLifeCountsOneDeathAndARestartLosesTheGem) {
    // Its left edge is at 2 and the player's right edge at 0.5, so at 5 units per second the walk
    // takes about 18 frames.
    config.extras = [](Engine& e) { Hazard(e, {2.5f, 1.0f}); };
    LoadLevelStanding();
    player().PickedUpGem();
    player().MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return !player().IsAlive(); }, 120));
    ExpectDeadAndFrozen();
    EXPECT_EQ(LevelSystem::deaths, 1);
    EXPECT_EQ(Saves(), 1u) << "saved while the death animation is still to play";

    Ref<Player> firstLife(player());
    // Called by the test directly, so the death and the save checked above cannot depend on it.
    player().DestroyGameobject();
    Frames(1);
    EXPECT_FALSE(firstLife) << "destroyed at the end of the frame";
    // The reload does not come with the destruction, so wait for a player to exist before calling
    // player(), which would throw.
    ASSERT_TRUE(FramesUntil([&] { return engine().FindObjectOfType<Player>() != nullptr; }, 120))
        << "the same level is loaded again";
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), kLevel);
    Frames(1);
    EXPECT_FALSE(player().HasGem());
    EXPECT_FALSE(player().IsAlive()) << "a fresh character starts inert";

    // The hazard is back too, since the reload runs config.extras again. The death count is static
    // and carries on from the first life.
    player().Alive();
    Frames(10);
    player().MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return !player().IsAlive(); }, 120));
    EXPECT_EQ(LevelSystem::deaths, 2);
    EXPECT_EQ(Saves(), 2u);
    EXPECT_EQ(SaveSystem::LoadGame()->deathData, 2);
}

// The offset is the player's height minus the enemy's; the enemy is placed at 5 minus this, so
// 0.01 puts it at 4.99.
struct StompCase {
    const char* name;
    float playerAboveCentre;
    bool withEnemyBehaviour;
    enum Outcome { Stomp, PlayerDies, Nothing } outcome;
};

class PlayerStomp : public PlayerContacts, public ::testing::WithParamInterface<StompCase> {};

TEST_P(PlayerStomp, OnlyStrictlyAboveTheEnemyCentreIsAStomp) {
    const StompCase& c = GetParam();
    // Without gravity the player hangs at exactly y = 5, so the small height offsets are not lost
    // to falling.
    config.gravityScale = 0;
    config.start = {0, 5, 0};
    // At speed 0 the dash below is used up without moving the player, so a refill by the stomp can
    // be seen.
    config.dashSpeed = 0;
    LoadLevelAlive();
    player().Dash(true);
    player().Dash(false);
    ASSERT_FALSE(player().CanDash());

    // Added after loading and overlapping the player sideways by 0.7, so the contact begins with
    // the height offset already set.
    GameObject& enemyObject = Block(engine(), "Walker", "Enemy", {0.3f, 5 - c.playerAboveCentre}, {1, 1}, true);
    Animator& enemyAnimation = enemyObject.AddComponent<Animator>();
    if (c.withEnemyBehaviour) enemyObject.AddComponent<Enemy>().bounceSpeed = 500;
    // A frame of 1/60 s is shorter than the physics step of 0.02 s, so a single frame might
    // contain no step at all.
    Frames(4);

    const BoxCollider& enemyBox = *enemyObject.GetComponent<BoxCollider>();
    switch (c.outcome) {
        case StompCase::Stomp:
            EXPECT_TRUE(player().IsAlive());
            // 500 * 0.02 = 10 upward, exact because gravity is off.
            EXPECT_EQ(body().Velocity(), (Vec2{0, 500 * kStep}));
            EXPECT_TRUE(player().CanDash()) << "a stomp refills the dash";
            EXPECT_TRUE(Playing("JumpSound"));
            EXPECT_TRUE(Triggered(enemyAnimation, "isDead"));
            // The defeated enemy's box is off, so it cannot touch the player again; when the
            // player dies instead, the enemy's box stays on.
            EXPECT_FALSE(enemyBox.IsEnabled());
            EXPECT_EQ(LevelSystem::deaths, 0);
            break;
        case StompCase::PlayerDies:
            ExpectDeadAndFrozen();
            EXPECT_EQ(LevelSystem::deaths, 1);
            EXPECT_TRUE(enemyBox.IsEnabled());
            EXPECT_FALSE(Triggered(enemyAnimation, "isDead"));
            break;
        // The tag alone does nothing: without an Enemy component there is neither a bounce nor a
        // death.
        case StompCase::Nothing:
            EXPECT_TRUE(player().IsAlive());
            EXPECT_TRUE(bodyCollider().IsEnabled());
            EXPECT_EQ(body().Velocity(), (Vec2{0, 0}));
            EXPECT_EQ(LevelSystem::deaths, 0);
            break;
    }
}

// Equal heights are the boundary: an offset of 0 is not above the centre, so the player dies.
INSTANTIATE_TEST_SUITE_P(Heights, PlayerStomp,
                         ::testing::Values(StompCase{"JustAbove", 0.01f, true, StompCase::Stomp},
                                           StompCase{"ExactlyAtCentre", 0.0f, true, StompCase::PlayerDies},
                                           StompCase{"Below", -0.4f, true, StompCase::PlayerDies},
                                           StompCase{"TagWithoutEnemy", 0.01f, false, StompCase::Nothing}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlayerLauncher : public PlayerContacts {
protected:
    // The base SetUp has to run first for the reset of the shared progress and of gravity.
    void SetUp() override {
        PlayerContacts::SetUp();
        config.extras = [](Engine& e) {
            GameObject& launcher = Block(e, "Launcher", "Launcher", {2.5f, 1.0f}, {1, 1}, true);
            launcher.AddComponent<BounceBlock>().bounceForce = 1000;
        };
    }
};

TEST_F(PlayerLauncher, DoesNothingUnlessDashing) {
    LoadLevelStanding();
    player().MoveRight(true);
    // At x = 4 the player's left edge is at 3.5, past the launcher's right edge at 3, so the whole
    // trigger was crossed.
    ASSERT_TRUE(FramesUntil([&] { return position().x > 4; }, 120)) << "walked through it";
    EXPECT_FALSE(engine().GetLog().Contains("Launching player"));
    EXPECT_LT(position().y, 1.2f);
}

TEST_F(PlayerLauncher, LaunchesADashingPlayerStraightUpAndTheDashRunsOn) {
    LoadLevelStanding();
    // No direction is given: the standing player dashes to the right, where the launcher is.
    player().Dash(true);
    ASSERT_TRUE(FramesUntil([&] { return engine().GetLog().Contains("Launching player"); }, 30, kExactFrame));
    EXPECT_TRUE(engine().GetLog().Contains(Log::Level::Info, "Launching player"));
    // 1000 * 0.02 = 20 upward with no sideways speed left. The dash is still on, and gravity stays
    // at 0 until it ends.
    EXPECT_EQ(body().Velocity(), (Vec2{0, 1000 * kStep}));
    EXPECT_TRUE(player().isDashing);
    EXPECT_FLOAT_EQ(body().GravityScale(), 0);

    // A dash of 0.3 s is 19.2 frames of 1/64 s, so the limit of 30 covers even a launch at its
    // very start.
    ASSERT_TRUE(FramesUntil([&] { return !player().isDashing; }, 30, kExactFrame));
    EXPECT_FLOAT_EQ(body().GravityScale(), 1) << "gravity comes back when the timer ends the dash";
    EXPECT_GT(position().y, 3) << "rose at the launch speed meanwhile";
}

struct BouncerCase {
    const char* name;
    Vec3 start;
    float gravityScale;
    bool walkRight;
    bool jump;
    bool bounces;
};

class PlayerBouncer : public PlayerContacts, public ::testing::WithParamInterface<BouncerCase> {};

TEST_P(PlayerBouncer, BouncesOnlyWhenLandingFromAbove) {
    const BouncerCase& c = GetParam();
    config.start = c.start;
    config.gravityScale = c.gravityScale;
    // Filled in by the lambda while the level loads. The lambda captures local variables by
    // reference, so it must not run after this test body has ended.
    Ref<Animator> blockAnimation;
    config.extras = [&](Engine& e) {
        GameObject& block = Block(e, "Spring", "Bouncer", {0, 3}, {2, 1});
        blockAnimation = block.AddComponent<Animator>();
        block.AddComponent<BounceBlock>().bounceForce = 1000;
    };
    LoadLevelAlive();
    player().MoveRight(c.walkRight);
    // The frames let the player settle first, so that the jump starts from the ground.
    if (c.jump) {
        Frames(10);
        player().Jump(true);
    }
    const bool bounced = FramesUntil([&] { return Triggered(*blockAnimation.get(), "isBouncing"); }, 90);
    EXPECT_EQ(bounced, c.bounces);
    if (c.bounces) {
        // Gravity takes about 0.2 from the speed in a physics step, so the tolerance of 0.5 allows
        // for two steps after the bounce.
        EXPECT_NEAR(body().Velocity().y, 1000 * kStep, 0.5f);
        EXPECT_FLOAT_EQ(body().Velocity().x, 0);
        EXPECT_TRUE(Playing("Boing"));
    } else {
        EXPECT_LT(body().Velocity().y, 1000 * kStep - 1);
    }
}

// The spring spans x from -1 to 1 and y from 2.5 to 3.5. The side case has no gravity, so the
// player meets it at its own height; the case from below jumps against its underside.
INSTANTIATE_TEST_SUITE_P(Sides, PlayerBouncer,
                         ::testing::Values(BouncerCase{"FromAbove", {0, 6, 0}, 1, false, false, true},
                                           BouncerCase{"FromTheSide", {-3, 3, 0}, 0, true, false, false},
                                           BouncerCase{"FromBelow", {0, 1.02f, 0}, 1, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlayerLandingDust : public PlayerContacts, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerLandingDust, LandingOnGroundLeavesOnePuffWhenATemplateIsSet) {
    config.withLandingDust = GetParam();
    config.start = {0, 3, 0};
    LoadLevelAlive();
    // The height is checked as well, so an idle state seen before the fall from y = 3 cannot end
    // the wait.
    ASSERT_TRUE(FramesUntil([&] { return player().MyState() == Player::State::Idle && position().y < 1.1f; }));
    // Time for a second puff to appear, if landing were counted more than once.
    Frames(10);
    EXPECT_EQ(DustCount(jumpDust), 0);
    ASSERT_EQ(DustCount(landingDust), GetParam() ? 1 : 0);
    // Without a template there is no puff, and FindDust below would return null.
    if (!GetParam()) return;
    DustTrail& puff = *FindDust(landingDust);
    EXPECT_NEAR(puff.gameObject().Position().y, 1.0f, 0.2f);
    puff.DestroyMe();
    Frames(1);
    EXPECT_EQ(DustCount(landingDust), 0);
}

INSTANTIATE_TEST_SUITE_P(Template, PlayerLandingDust, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Set" : "Unset"; });

class PlayerPush : public PlayerContacts {
protected:
    void SetUp() override {
        PlayerContacts::SetUp();
        // The body is what makes the crate movable. Its left edge at 1.5 leaves a gap of 1 to the
        // player, about 12 frames of walking.
        config.extras = [](Engine& e) { Block(e, "Crate", "Pushable", {2, 1.02f}, {1, 1}, false, 0, true); };
    }
};

TEST_F(PlayerPush, PushingLastsWhileMovingAgainstTheBoxAndStopsWhenStill) {
    LoadLevelStanding();
    player().MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return player().IsPushing(); }, 60));
    Frames(10);
    EXPECT_TRUE(player().IsPushing());
    EXPECT_EQ(player().MyState(), Player::State::Pushing);

    player().MoveRight(false);
    // Two frames are 1/30 s, so at least one physics step of 0.02 s reports the contact after the
    // player has stopped.
    Frames(2);
    EXPECT_FALSE(player().IsPushing()) << "a standing contact clears it once the velocity is 0";
}

TEST_F(PlayerPush, LeavingTheBoxClearsPushing) {
    LoadLevelStanding();
    player().MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return player().IsPushing(); }, 60));
    player().MoveRight(false);
    player().MoveLeft(true);
    // Turning round does not clear the flag by itself; it goes once the contact has ended, which
    // the 30 frames below leave ample time for.
    Frames(1);
    EXPECT_TRUE(player().IsPushing()) << "still touching and moving";
    Frames(30);
    EXPECT_FALSE(player().IsPushing());
}

}  // namespace
