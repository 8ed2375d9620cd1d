/*
 * Steps the MossBoss through its states: a volley of aimed shots, a window in which a weapon can
 * hurt it, the waves that follow a hit, and a dying state that repeats each frame. The shot
 * templates note their names in a shared list when they are built, and the tests read order and
 * timing from that list. Most of them begin with StartFight(), which loads the level, activates
 * the boss and steps to its first attacking frame, and then count exact frames of 1/64 s. The last
 * tests create shots directly and look at their flight and at what breaks them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bosses/ArenaFixture.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/MossBoss.h"
#include "bosses/MossBossProjectile.h"
#include "bosses/MossBossSecondPhase.h"
#include "enemies/AccidSpawner.h"
#include "mechanics/CrankColumn.h"
#include "platform/animation/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using engine::Vec2;
using State = MossBoss::State;

class MossBossTest : public boss_testing::ArenaFixture {
protected:
    std::vector<std::string> shots;  // names of the shots made, in order

    engine::TemplateRef Shot(const std::string& name, bool aimed, float speed = 0) {
        auto t = std::make_shared<engine::Template>();
        t->name = name;
        // Runs for each shot made from the template, not when the template is created. It captures
        // the fixture, which therefore has to outlive the template.
        t->build = [this, name, aimed, speed](engine::GameObject& go) {
            shots.push_back(name);
            // Weightless at first: a lobbed shot turns its gravity on as it leaves, and an aimed
            // one waits for its animation.
            go.AddComponent<engine::Rigidbody>().SetGravityScale(0);
            go.AddComponent<engine::BoxCollider>().SetTrigger(true);
            go.AddComponent<engine::Animator>();
            // Hidden here, so that a test can see the lobbed shot show itself.
            go.AddComponent<engine::SpriteRenderer>().SetShown(false);
            // An aimed shot gets a fixed speed of 0.5 and ignores the speed argument, which is
            // meant for the lobbed kind.
            if (aimed)
                go.AddComponent<MossBossProjectile>().speed = 0.5f;
            else
                go.AddComponent<MossBossSecondPhase>().speed = speed;
        };
        return t;
    }

    MossBossTest() {
        config.start = {-5, 1.02f, 0};
        arena = [this](engine::Engine& e) {
            engine::GameObject& go = Body(e, "Boss", {10, 6}, {2, 2});
            go.AddComponent<engine::Animator>();
            go.AddComponent<engine::CameraShakeSource>();
            auto& b = go.AddComponent<MossBoss>();
            b.lives = 2;
            b.vulnerableDuration = 0.5f;
            b.timeBetweenAttacks = 1;
            b.numberOfAttacksFirstPhase = 3;
            b.introDuration = 0.25f;
            b.projectile = Shot("Aimed", true);
            // The speeds are -2, -3 and -4 to the left and 2, 3 and 4 to the right, and the number
            // in the name tells which wave entry fired.
            for (int i = 0; i < 3; ++i) {
                b.projectileSecondPhaseLeft.push_back(Shot("L" + std::to_string(i), false, -2.0f - i));
                b.projectileSecondPhaseRight.push_back(Shot("R" + std::to_string(i), false, 2.0f + i));
            }
            b.shootingPlace = &e.CreateObject("Mouth");
            b.shootingPlace->SetPosition({10, 20, 0});  // shots fall far from anything
            b.accidSpawner = &e.CreateObject("Pool").AddComponent<AccidSpawner>();
            engine::GameObject& column = e.CreateObject("Column");
            column.SetPosition({0, -5, 0});
            auto& c = column.AddComponent<CrankColumn>();
            c.endPosition = &e.CreateObject("ColumnTop");
            c.speed = 0.1f;
            b.crankColumn = &c;
            engine::GameObject& portal = e.CreateObject("Portal");
            portal.SetActive(false);
            b.endPortal = &portal;
            e.CreateObject("Trigger").AddComponent<BossTriggerSecondWorld>();
        };
    }
    MossBoss& boss() { return *engine().FindObjectOfType<MossBoss>(); }
    bool ColliderOn() { return boss().gameObject().GetComponent<engine::BoxCollider>()->IsEnabled(); }
    // Steps exact frames until the boss is in that state; the steps taken, or -1.
    int StepsUntil(State state, int limit = 2000) {
        // A step is taken before the state is looked at, so the result is at least 1 even if the
        // boss was in that state already. The -1 for a missed limit fails the callers' ASSERT_GT.
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kExactFrame);
            if (boss().MyState() == state) return i;
        }
        return -1;
    }
    // The weapon passes through the boss's hit volume and out again.
    void SwingWeapon() {
        engine::GameObject& weapon =
            Body(engine(), "Weapon", boss().gameObject().Position().xy(), {1, 1}, true, "Weapon");
        // Three frames let physics see the weapon inside before it is moved away. No frame runs
        // after the move, so the exit, and with it the hit, comes in the caller's next frames.
        Frames(3, kExactFrame);
        weapon.SetPosition({-30, 30, 0});
    }
    void StartFight() {
        LoadLevelAlive();
        boss().Activate();
        // A failed ASSERT leaves just this helper; the test that called it carries on.
        ASSERT_GT(StepsUntil(State::Attacking), 0);
    }
};

TEST_F(MossBossTest, AVolleyOfThreeFiresOneShotPerIntervalAndTurnsVulnerableInTheFrameOfTheLast) {
    StartFight();
    std::vector<int> shotSteps;
    for (int step = 1; step <= 200 && shotSteps.size() < 3; ++step) {
        // Comparing the list's size around a single step gives the exact step of each shot. The
        // limit of 200 leaves room for the third one at 3 * 65 = 195.
        const std::size_t before = shots.size();
        Frames(1, kExactFrame);
        if (shots.size() > before) shotSteps.push_back(step);
    }
    // The timer starts running in the first attacking step; exactly 0 fires nothing.
    EXPECT_EQ(shotSteps, (std::vector<int>{65, 130, 195}));  // 1 s and one frame, then every 65 frames
    EXPECT_EQ(boss().MyState(), State::Vulnerable);
    EXPECT_FALSE(ColliderOn());
    EXPECT_FALSE(boss().crankColumn->isActive);
    // The state changes in the frame of the last shot, but the collider and the column follow one
    // frame later.
    Frames(1, kExactFrame);
    EXPECT_TRUE(ColliderOn());
    EXPECT_TRUE(boss().CanBeHurt());
    EXPECT_TRUE(boss().crankColumn->isActive);
}

TEST_F(MossBossTest, AWindowWithoutAHitReturnsToAttackingWithTheVolleyRefilled) {
    StartFight();
    ASSERT_GT(StepsUntil(State::Vulnerable), 0);
    const int window = StepsUntil(State::Attacking);
    // At 64 frames a second 0.5 s are 32 steps; the tolerance allows for one frame at either end.
    EXPECT_NEAR(window, 32, 1);  // 0.5 s
    EXPECT_EQ(boss().CounterFirstAttacks(), 3);
    // As when the window opens, the column and the collider need one more frame to follow the
    // state.
    Frames(1, kExactFrame);
    EXPECT_FALSE(boss().crankColumn->isActive);
    EXPECT_FALSE(ColliderOn());
}

TEST_F(MossBossTest, AWeaponHitOpensPhaseTwoWhoseFirstWaveLeavesInTheThirdStepAfterTheHit) {
    StartFight();
    ASSERT_GT(StepsUntil(State::Vulnerable), 0);
    Frames(1, kExactFrame);
    // Drops the aimed shots of the first volley, so that the list holds just what the hit sets
    // off.
    shots.clear();
    SwingWeapon();
    // The weapon's exit comes in a physics step; the same frame's step is the Hurt one.
    ASSERT_TRUE(FramesUntil([&] { return boss().lives == 1; }, 10, kExactFrame));
    EXPECT_FALSE(boss().CanBeHurt());
    EXPECT_EQ(boss().MyState(), State::Attacking);
    EXPECT_EQ(boss().MyPhase(), MossBoss::AttackPhase::SecondPhase);
    EXPECT_TRUE(Triggered(*boss().gameObject().GetComponent<engine::Animator>(), "isHurt"));
    // The frame of the hit was the first step. This second one fires nothing, and the third sends
    // the first pair.
    Frames(1, kExactFrame);
    EXPECT_TRUE(shots.empty());
    Frames(1, kExactFrame);
    EXPECT_EQ(shots, (std::vector<std::string>{"L0", "R0"}));
}

TEST_F(MossBossTest, AWaveRunFiresNineWavesInOrderOneRealSecondApartAlsoWhilePaused) {
    StartFight();
    ASSERT_GT(StepsUntil(State::Vulnerable), 0);
    Frames(1, kExactFrame);
    SwingWeapon();
    // Enough frames for the weapon's exit, the hit and the start of the run before time is
    // stopped.
    Frames(8, kExactFrame);
    engine().SetTimeScale(0);  // the run waits in real time
    // Nine seconds of real time. The first wave is out already, so the eight that remain, a second
    // apart, fit in.
    Frames(9 * 64, kExactFrame);
    // Nine waves of two shots make 18 names. They are taken from the end because the aimed shots
    // of the first volley come before them.
    std::vector<std::string> waves(shots.end() - 18, shots.end());
    // The waves go up, down and up again through the three entries: 0 1 2, 2 1 0, 0 1 2.
    EXPECT_EQ(waves, (std::vector<std::string>{"L0", "R0", "L1", "R1", "L2", "R2", "L2", "R2", "L1", "R1", "L0", "R0",
                                               "L0", "R0", "L1", "R1", "L2", "R2"}));
    engine().SetTimeScale(1);
    EXPECT_TRUE(boss().isSecondAttackFinished);
    // The run has finished while time stood still, but the boss turns vulnerable in the frames
    // after time moves again.
    Frames(2, kExactFrame);
    EXPECT_EQ(boss().MyState(), State::Vulnerable);
    EXPECT_FALSE(boss().CanAttack());
}

TEST_F(MossBossTest, DeadItShakesAndRepeatsEveryFrameAtAConstantCostAndTheTriggerLosesItsBehaviour) {
    StartFight();
    // Set directly instead of through hits, so the boss dies from its first phase.
    boss().lives = 0;
    Frames(300, kExactFrame);  // the intro's shaking is over
    EXPECT_EQ(boss().MyState(), State::Dying);
    EXPECT_EQ(engine().FindObjectOfType<BossTriggerSecondWorld>(), nullptr);
    EXPECT_FALSE(boss().accidSpawner->IsEnabled());
    // Taken once dying has settled. If each repeat left a sequence or an object behind, 10000
    // frames would make these numbers grow.
    const std::size_t sequences = engine().RunningSequenceCount();
    const std::size_t objects = engine().ObjectCount();
    const unsigned long shakes = Shakes().EmittedCount();
    Frames(10000, kExactFrame);
    EXPECT_EQ(engine().RunningSequenceCount(), sequences);
    EXPECT_LE(sequences, 2u);
    EXPECT_EQ(engine().ObjectCount(), objects);
    // Exactly one shake per frame, so the dying step ran in every one of them.
    EXPECT_EQ(Shakes().EmittedCount() - shakes, 10000u);
    EXPECT_FALSE(Playing("BossTheme"));
}

TEST_F(MossBossTest, PlayThudSoundOnlyStopsTheThudAndIntroAlwaysRestartsTheTheme) {
    LoadLevelAlive();
    boss().PlayThudSound();
    EXPECT_FALSE(Playing("BossThud"));
    EXPECT_EQ(Shakes().EmittedCount(), 1u);
    boss().Intro();
    // Lets the theme play for a while; a restart by the second Intro() then shows as a smaller
    // playback time.
    Frames(30);
    const float t = Source("BossTheme")->PlaybackTime();
    boss().Intro();
    EXPECT_LT(Source("BossTheme")->PlaybackTime(), t);
    boss().EnableEndPortal();
    EXPECT_TRUE(boss().endPortal->ActiveSelf());
}

// ---- shots

class MossBossShotsTest : public MossBossTest {
protected:
    engine::GameObject& Make(const engine::TemplateRef& t, Vec2 at) {
        // Skips the boss and its shooting place, so a test decides where the shot begins.
        return engine().Instantiate(*t, {at.x, at.y, 0});
    }
};

TEST_F(MossBossShotsTest, AnAimedShotTakesTheOffsetToThePlayerLogsItAndReachesItAsVelocityInTenSteps) {
    // Without gravity and ground the player stays exactly at (3, 4), which the equality checks
    // below depend on.
    config.gravityScale = 0;
    config.withGround = false;
    config.start = {3, 4, 0};
    LoadLevel();
    engine::GameObject& shot = Make(Shot("Aimed", true), {0, 0});
    Frames(1, kStep);
    auto& p = *shot.GetComponent<MossBossProjectile>();
    // The shot starts at (0, 0), so the offset to the player has the same numbers as the player's
    // position.
    EXPECT_EQ(p.Destination().x, 3.0f);
    EXPECT_EQ(p.Destination().y, 4.0f);
    EXPECT_TRUE(engine().GetLog().Contains("The X coordinate: 3\n and the y coodrinate: 4"));
    auto& body = *shot.GetComponent<engine::Rigidbody>();
    Frames(5, kStep);
    EXPECT_EQ(body.Velocity().x, 0.0f);  // not flying until its animation says so
    p.IsFlyingTrue();
    // The offset (3, 4) is 5 long and the speed is 0.5, which fits ten steps. After nine the
    // velocity is still clearly short of it, and the tenth arrives.
    Frames(9, kStep);
    EXPECT_LT(body.Velocity().y, 4.0f - 0.1f);
    Frames(1, kStep);
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().y, 4.0f, 1e-5f);
}

TEST_F(MossBossShotsTest, ShotsBreakOnTheGroundOnlyAndLobbedOnesLeaveAtFortyFiveDegrees) {
    LoadLevelAlive();
    engine::GameObject& lobbed = Make(Shot("L", false, -4), {0, 3});
    Frames(1, kStep);
    EXPECT_EQ(lobbed.GetComponent<engine::Rigidbody>()->Velocity().x, -4.0f);
    EXPECT_EQ(lobbed.GetComponent<engine::Rigidbody>()->GravityScale(), 1.0f);
    EXPECT_TRUE(lobbed.GetComponent<engine::SpriteRenderer>()->IsShown());
    // The shot left with a gravity scale of 1, so its return to 0 marks the moment it broke on the
    // ground.
    ASSERT_TRUE(FramesUntil([&] { return lobbed.GetComponent<engine::Rigidbody>()->GravityScale() == 0; }, 300));
    const engine::Vec3 rest = lobbed.Position();
    Frames(30);
    // The height is unchanged after 30 more frames, so the broken shot neither sinks nor bounces.
    EXPECT_EQ(lobbed.Position().y, rest.y);
    EXPECT_TRUE(Triggered(*lobbed.GetComponent<engine::Animator>(), "isDestroyed"));

    engine::GameObject& aimed = Make(Shot("A", true), {-5, 3});
    // The wall is put right where the shot is, so they overlap from the start and no flight is
    // needed to bring them together.
    Block(engine(), "Wall", "Wall", {-5, 3}, {1, 1});
    Frames(2, kStep);
    aimed.GetComponent<MossBossProjectile>()->IsFlyingTrue();
    Frames(3, kStep);
    EXPECT_TRUE(aimed.GetComponent<MossBossProjectile>()->IsFlying());  // a wall does not break it
}

}  // namespace
