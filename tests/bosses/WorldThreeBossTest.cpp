/*
 * Steps a boss fight frame by frame in a small arena and compares states, positions, sounds and
 * effects with numbers worked out by hand. The fixture's constructor only stores settings and an
 * arena builder; the boss and its props are created when a test loads the level. Tests therefore
 * change fixture fields first, load next, and activate the boss last where they need it fighting.
 * Waves are tested through their angle function alone and as live objects built from the boss's
 * projectile template. Frames last 1/64 second, which a float holds exactly, so frame counts come
 * out whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bosses/ArenaFixture.h"
#include "bosses/BossTriggerWorldThree.h"
#include "bosses/ScreamWave.h"
#include "bosses/WorldThreeBoss.h"
#include "platform/animation/Animator.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/timeline/Timeline.h"

namespace {

using engine::Vec2;
using State = WorldThreeBoss::State;

class WorldThreeBossTest : public boss_testing::ArenaFixture {
protected:
    // The arena builder reads lives and waves while the level loads, so a test that wants other
    // values must set them before LoadLevelAlive.
    int lives = 3;
    int waves = 3;
    // Counts runs of the template's build function, so it also rises when a test instantiates the
    // projectile itself.
    int shotsMade = 0;

    WorldThreeBossTest() {
        config.start = {-6, 1.02f, 0};
        arena = [this](engine::Engine& e) {
            engine::GameObject& go = Body(e, "Boss", {0, 5}, {2, 2}, false);
            go.AddComponent<engine::Animator>();
            go.AddComponent<engine::CameraShakeSource>();
            auto& b = go.AddComponent<WorldThreeBoss>();
            b.lives = lives;
            // At 64 frames to the second, 1 s is 64 frames, 2 s is 128 and 0.5 s is 32.
            b.timeBetweenAttacks = 1;
            b.numberOfAttacksScreamWave = waves;
            b.secondAttackDuration = 2;
            b.introDuration = 0.5f;
            b.idleDuration = 0.5f;
            auto wave = std::make_shared<engine::Template>();
            wave->name = "Wave";
            wave->build = [this](engine::GameObject& w) {
                ++shotsMade;
                w.AddComponent<engine::Rigidbody>().SetGravityScale(0);
                auto& box = w.AddComponent<engine::BoxCollider>();
                // A trigger reports overlaps without pushing, so a wave can sit inside a block and
                // fly on.
                box.SetTrigger(true);
                box.SetSize({0.5f, 0.5f});
                w.AddComponent<ScreamWave>().speed = 20;
            };
            b.projectile = wave;
            b.shootingPlace = &e.CreateObject("Beak");
            b.shootingPlace->SetPosition({0, 5, 0});
            b.secondPhaseTransformOne = &e.CreateObject("PointOne");
            b.secondPhaseTransformOne->SetPosition({-4, 5, 0});
            b.secondPhaseTransformTwo = &e.CreateObject("PointTwo");
            b.secondPhaseTransformTwo->SetPosition({4, 5, 0});
            b.featherAttack = &e.CreateObject("Feathers").AddComponent<engine::ParticleEffect>();
            b.fallingRocks = &e.CreateObject("Rocks").AddComponent<engine::ParticleEffect>();
            auto& ending = e.CreateObject("Ending").AddComponent<engine::TimelinePlayer>();
            auto timeline = std::make_shared<engine::Timeline>();
            timeline->name = "Ending";
            // Longer than the two seconds the dying boss takes to leave, so the ending is not over
            // before then.
            timeline->length = 10;
            ending.timeline = timeline;
            b.endingScene = &ending;
        };
    }
    WorldThreeBoss& boss() { return *engine().FindObjectOfType<WorldThreeBoss>(); }
    // Runs at least one frame before looking, so a state that already holds is reported as step 1
    // at the earliest. A timeout gives -1, which is why callers assert a result above 0.
    int StepsUntil(State state, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kExactFrame);
            if (boss().MyState() == state) return i;
        }
        return -1;
    }
};

TEST_F(WorldThreeBossTest, AVolleyShootsOnePerIntervalAfterTheSweepAndTurnsIdleTheFrameAfterTheLast) {
    LoadLevelAlive();
    boss().Activate();
    ASSERT_GT(StepsUntil(State::FeatherAttack), 0);
    ASSERT_GT(StepsUntil(State::ScreamWave), 0);
    std::vector<int> at;
    int idleAt = -1;
    // Counting starts after the frame that entered the volley, so step 64 is one full interval
    // later. The cap of 300 leaves room for step 193 and makes a stuck volley fail instead of
    // looping forever.
    for (int step = 1; step <= 300 && idleAt < 0; ++step) {
        const int before = shotsMade;
        Frames(1, kExactFrame);
        if (shotsMade > before) at.push_back(step);
        if (boss().MyState() == State::Idle) idleAt = step;
    }
    EXPECT_EQ(at, (std::vector<int>{64, 128, 192}));  // 1 s apart, the first 1 s after the sweep
    EXPECT_EQ(idleAt, 193);
    EXPECT_EQ(boss().counterFirstAttacks, 0);
}

TEST_F(WorldThreeBossTest, WithNoWavesToShootTheVolleyTurnsIdleInItsFirstFrame) {
    waves = 0;
    LoadLevelAlive();
    boss().Activate();
    ASSERT_GT(StepsUntil(State::ScreamWave), 0);
    // No interval is waited when there is nothing to shoot: one frame is enough, against 193 for
    // three waves.
    Frames(1, kExactFrame);
    EXPECT_EQ(boss().MyState(), State::Idle);
    EXPECT_EQ(shotsMade, 0);
}

TEST_F(WorldThreeBossTest, TheSweepRunsBetweenThePointsWithTheColliderAndFeathersFromTheFirstArrivalAtPointTwo) {
    LoadLevelAlive();
    boss().Activate();
    ASSERT_GT(StepsUntil(State::FeatherAttack), 0);
    auto* collider = boss().gameObject().GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(collider->IsEnabled());
    ASSERT_TRUE(FramesUntil([&] { return boss().IsMovingLeft(); }, 100, kExactFrame));
    // Exact comparison works because 10/64 is 0.15625, a binary fraction, giving 3.84375. If the
    // turn used up the whole frame, x would still be 4.
    EXPECT_EQ(boss().gameObject().Position().x, 4.0f - 10.0f / 64);  // turned at point two, then moved
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(boss().featherAttack->IsPlaying());
    EXPECT_TRUE(Playing("FlapWing"));
    // Holds x from before the latest frame, since the closing jump is measured from there, with no
    // further sweep step added.
    float before = 0;
    for (int i = 0; i < 200 && boss().MyState() == State::FeatherAttack; ++i) {
        before = boss().gameObject().Position().x;
        Frames(1, kExactFrame);
    }
    ASSERT_EQ(boss().MyState(), State::ScreamWave);
    // The end of the sweep jumps at most 3 units back toward the start, once.
    const float expected = std::fabs(before) <= 3 ? 0.0f : before - std::copysign(3.0f, before);
    // From 3.5 the jump ends at 0.5 and from -3.5 at -0.5; from 2 it ends at 0, because it does
    // not overshoot the start.
    EXPECT_NEAR(boss().gameObject().Position().x, expected, 1e-4f);
    // The new state gets one frame to run before the collider, feathers and wing sound are
    // expected to be off.
    Frames(1, kExactFrame);
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FALSE(boss().featherAttack->IsPlaying());
    EXPECT_FALSE(Playing("FlapWing"));
}

TEST_F(WorldThreeBossTest, LivesHitsKillItThenItSinksStopsTheThemePlaysTheEndingAndLeavesTwoSecondsLater) {
    LoadLevelAlive();
    boss().Activate();
    ASSERT_GT(StepsUntil(State::Idle), 0);
    // Three hits use up the three lives with no frame in between. The state is still Hurt after
    // the last one; the change to Dying comes with the next frame.
    for (int i = 0; i < 3; ++i) boss().RocksFalling();
    EXPECT_EQ(boss().fallingRocks->PlayCount(), 3);
    EXPECT_EQ(boss().MyState(), State::Hurt);
    Frames(1, kExactFrame);
    EXPECT_EQ(boss().MyState(), State::Dying);
    EXPECT_TRUE(boss().endingScene->IsPlaying());
    Frames(1, kExactFrame);                          // the first dying step
    EXPECT_EQ(boss().endingScene->StartCount(), 1);  // asked twice a frame, started once
    EXPECT_FALSE(Playing("BossTheme"));
    const float y = boss().gameObject().Position().y;
    Frames(1, kExactFrame);
    EXPECT_NEAR(boss().gameObject().Position().y, y - 8.0f / 64, 1e-4f);  // 8 units per second
    Frames(63, kExactFrame);
    // Two seconds after the first dying frame, 65 frames ago.
    Frames(128 - 65 - 1, kExactFrame);
    // Counting from the frame that entered Dying, 1 + 1 + 1 + 63 + 62 = 128 frames have run and
    // the boss must still exist. The two frames that follow carry it past its limit.
    EXPECT_NE(engine().FindObjectOfType<WorldThreeBoss>(), nullptr);
    Frames(2, kExactFrame);
    EXPECT_EQ(engine().FindObjectOfType<WorldThreeBoss>(), nullptr);
    // The ending plays on an object of its own, so it outlasts the boss.
    EXPECT_NE(Named("Ending"), nullptr);
}

TEST_F(WorldThreeBossTest, ItFacesThePlayerOnlyBeyondFiveUnits) {
    LoadLevelAlive();
    boss().Activate();
    // The cases share one boss and must stay in this order, as each starts from the facing the
    // last one left. At 4 and 5 the boss keeps the -1 from the first case, and at -5 it keeps the
    // 1 from 5.5; exactly five units does not turn it.
    struct Case {
        float playerX;
        float facing;
    } cases[] = {{-6, -1}, {4, -1}, {5, -1}, {5.5f, 1}, {-5, 1}, {-5.5f, -1}};
    for (const Case& c : cases) {
        player().gameObject().SetPosition({c.playerX, 1.02f, 0});
        Frames(1, kExactFrame);
        EXPECT_EQ(boss().gameObject().LocalScale().x, c.facing) << c.playerX;
    }
}

TEST_F(WorldThreeBossTest, ScreamSoundLogsPlaysAndShakesOnce) {
    LoadLevelAlive();
    boss().ScreamSound();
    EXPECT_TRUE(engine().GetLog().Contains("Scream sound called"));
    EXPECT_TRUE(Playing("ScreamWave"));
    EXPECT_EQ(Shakes().EmittedCount(), 1u);
}

// ---- scream waves

TEST(ScreamWaveTurn, TheAngleIsMeasuredFromTheSpawnPositionAsAVector) {
    // The result is the signed angle in degrees from p to d, both taken as vectors from the
    // origin. From (0, 5) to (5, 5) is 45 degrees clockwise, hence -45. A zero vector on either
    // side gives 0.
    struct Case {
        Vec2 p, d;
        float angle;
    } cases[] = {
        {{0, 0}, {3, 4}, 0},     // at the origin
        {{2, 2}, {0, 0}, 0},     // at the player
        {{1, 0}, {0, 1}, 90},    // counter-clockwise
        {{1, 0}, {0, -1}, -90},  // clockwise
        {{1, 0}, {-1, 0}, 180}, {{0, 5}, {5, 5}, -45},
    };
    for (const Case& c : cases) EXPECT_NEAR(ScreamWave::TurnAngle(c.p, c.d), c.angle, 1e-4f) << c.p.x << "," << c.p.y;
}

TEST_F(WorldThreeBossTest, AWaveSteersTowardItsAimIgnoresAllButAWeaponAndAWeaponHurtsTheBoss) {
    LoadLevelAlive();
    engine::GameObject& wave = engine().Instantiate(*boss().projectile, {0, 5, 0});
    Frames(1, kExactFrame);
    auto& w = *wave.GetComponent<ScreamWave>();
    EXPECT_NEAR(w.Destination().x, -6.0f, 0.01f);
    auto& body = *wave.GetComponent<engine::Rigidbody>();
    Frames(30, kExactFrame);
    // The velocity has settled on the aim itself, about -6 units a second in x, and not on the
    // speed of 20 set in the template.
    EXPECT_NEAR(body.Velocity().x, w.Destination().x, 1e-4f);  // within reach: exactly the aim
    // Placed right on top of the wave, this block shows that an overlap alone does not end the
    // flight; the tag decides.
    Block(engine(), "Rock", "Ground", wave.Position().xy(), {2, 2}, true);
    Frames(3, kExactFrame);
    EXPECT_TRUE(w.IsFlying());
    Block(engine(), "Boulder", "Weapon", wave.Position().xy(), {2, 2}, true).AddComponent<engine::Animator>();
    // Read before the hit, because the loss is checked as a difference. It hides the fixture field
    // of the same name.
    const int lives = boss().lives;
    ASSERT_TRUE(FramesUntil([&] { return engine().FindObjectOfType<ScreamWave>() == nullptr; }, 10, kExactFrame));
    EXPECT_EQ(boss().lives, lives - 1);
    EXPECT_EQ(boss().MyState(), State::Hurt);
    EXPECT_TRUE(Playing("EnemyDead"));
    EXPECT_TRUE(Triggered(*Named("Boulder")->GetComponent<engine::Animator>(), "isDestroyed"));
}

TEST_F(WorldThreeBossTest, WavesKeepTheirVelocityWhenTheGameIsPaused) {
    LoadLevelAlive();
    engine::GameObject& wave = engine().Instantiate(*boss().projectile, {0, 5, 0});
    // Gives the wave time to take up a velocity before the clock stops.
    Frames(2, kExactFrame);
    const Vec2 v = wave.GetComponent<engine::Rigidbody>()->Velocity();
    engine().SetTimeScale(0);
    Frames(30, kExactFrame);
    EXPECT_EQ(wave.GetComponent<engine::Rigidbody>()->Velocity().x, v.x);
}

}  // namespace
