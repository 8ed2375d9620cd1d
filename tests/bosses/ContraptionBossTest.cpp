/*
 * Takes the ContraptionBoss through its charge countdown, activation, hazard hits and dying
 * sequence. The arena function copies the fixture's tuning fields into the boss while the level is
 * being built, so a test sets them first and loads afterwards. It then activates the boss or drops
 * a hazard on it, steps frames and reads state, sounds and shakes. Where a single frame matters,
 * the tests step exact frames of 1/64 s, which add up without rounding.
 */
#include <gtest/gtest.h>

#include "bosses/ArenaFixture.h"
#include "bosses/BossTrigger.h"
#include "bosses/ContraptionBoss.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"

namespace {

using engine::Vec2;

class ContraptionBossTest : public boss_testing::ArenaFixture {
protected:
    // Zero still takes one hit, since the boss dies when the count falls below zero.
    int lives = 0;
    float chargeTimer = 1.0f;
    float overCharge = 3.0f;
    float dyingTimer = 5.0f;
    Vec2 bossAt{-10, 2};

    ContraptionBossTest() {
        // The player stands at x = 10 and the boss at -10, so a charge goes to the right.
        config.start = {10, 1.02f, 0};
        arena = [this](engine::Engine& e) {
            engine::GameObject& go = Body(e, "Boss", bossAt, {2, 2});
            go.AddComponent<engine::Animator>();
            go.AddComponent<engine::CameraShakeSource>();
            go.AddComponent<engine::TimelinePlayer>();
            auto& b = go.AddComponent<ContraptionBoss>();
            b.lives = lives;
            b.chargeTimer = chargeTimer;
            b.overChargeDistance = overCharge;
            b.dyingTimer = dyingTimer;
            engine::GameObject& portal = e.CreateObject("EndPortal");
            // Inactive at first, so that the end of the dying sequence can be seen to show it.
            portal.SetActive(false);
            b.endPortal = &portal;
            b.bossText = &e.CreateObject("BossText").AddComponent<engine::Text>();
            // Needs some text, or its clearing by Activate() could not be noticed.
            b.bossText->text = "The Contraption";
            b.dustTrailLeft = &e.CreateObject("DustLeft");
            b.dustTrailRight = &e.CreateObject("DustRight");
            e.CreateObject("Trigger").AddComponent<BossTrigger>();
        };
    }
    ContraptionBoss& boss() { return *engine().FindObjectOfType<ContraptionBoss>(); }
    // A hazard dropped on the boss: its trigger sees it enter at the next physics steps.
    void HitWithHazard() {
        // Placed at the boss's present position, because the boss may have moved since the last
        // hit.
        Block(engine(), "Spikes", "Hazard", boss().gameObject().Position().xy(), {1, 1}, true);
        Frames(3);
        engine().Destroy(*Named("Spikes"));
        // The destruction needs a frame; after it the next call creates fresh spikes that count as
        // a new entry.
        Frames(1);
    }
};

TEST_F(ContraptionBossTest, TheFirstChargeStartsOnlyOnceTheCountdownFallsBelowZeroAndFollowsNoOne) {
    chargeTimer = 0.25f;  // 16 frames of 1/64 s bring it to 0 exactly, the 17th below
    LoadLevelAlive();
    boss().Activate();
    Frames(17, kExactFrame);
    EXPECT_FALSE(boss().IsCharging());
    // Checking at 17 frames and again at 18 pins the start to one frame, so a charge that comes
    // early or late fails.
    Frames(1, kExactFrame);
    ASSERT_TRUE(boss().IsCharging());
    // The player's x of 10 plus 3 gives 13. The y below stays at the boss's own 2 and does not
    // take the player's 1.02.
    EXPECT_FLOAT_EQ(boss().ChargeDestination().x, 10.0f + overCharge);  // left of the player: beyond it
    EXPECT_FLOAT_EQ(boss().ChargeDestination().y, bossAt.y);
    // The countdown is already back at its full 0.25 s when the charge starts.
    EXPECT_FLOAT_EQ(boss().Timer(), chargeTimer);
    // The velocity is checked one frame after the charge began. Moving right at 7, the boss leaves
    // its dust on the left.
    Frames(1, kExactFrame);
    EXPECT_FLOAT_EQ(boss().gameObject().GetComponent<engine::Rigidbody>()->Velocity().x, 7.0f);
    EXPECT_TRUE(boss().dustTrailLeft->ActiveSelf());
    EXPECT_FALSE(boss().dustTrailRight->ActiveSelf());
}

TEST_F(ContraptionBossTest, ActivateBringsTheControlsBackClearsTheTextAndLeavesAPlayingThemeAlone) {
    LoadLevelAlive();
    // Cutscene mode takes the controls away first, so that Activate() has something to bring back.
    player().CutsceneMode(true);
    boss().Activate();
    EXPECT_TRUE(Playing("BossTheme"));
    EXPECT_TRUE(Named("Controls")->GetComponent<engine::Canvas>()->IsShown());
    EXPECT_EQ(Named("BossText")->GetComponent<engine::Text>()->text, "");
    engine::AudioSource* theme = Source("BossTheme");
    Frames(30);
    const float played = theme->PlaybackTime();
    boss().Activate();
    // No frame runs between the two readings, so a theme started again would show a smaller time.
    EXPECT_GE(theme->PlaybackTime(), played);  // not restarted
    EXPECT_TRUE(boss().isActive);
}

TEST_F(ContraptionBossTest, EachHazardCostsALifeEvenBeforeTheFightAndLivesPlusOneHitsKill) {
    // With 0 lives one hit kills and with 2 lives it takes three; both rounds end at -1.
    // Activate() is not called, so hits count before the fight too.
    for (int startLives : {0, 2}) {
        lives = startLives;
        LoadLevelAlive();
        const unsigned long shakes = Shakes().EmittedCount();
        for (int hit = 0; hit <= startLives; ++hit) {
            EXPECT_TRUE(boss().gameObject().GetComponent<engine::BoxCollider>()->IsEnabled()) << startLives;
            HitWithHazard();
        }
        EXPECT_EQ(boss().lives, -1);
        EXPECT_EQ(Shakes().EmittedCount() - shakes, static_cast<unsigned long>(startLives + 1));
        EXPECT_FALSE(boss().gameObject().GetComponent<engine::BoxCollider>()->IsEnabled()) << "dying";
        EXPECT_TRUE(Playing("BossThud"));
    }
}

TEST_F(ContraptionBossTest, TheDyingSequenceEndsAfterItsTimerRemovingTheTriggersBehaviourAndShowingThePortal) {
    dyingTimer = 0.5f;
    LoadLevelAlive();
    boss().Activate();
    HitWithHazard();  // lives 0 -> -1
    EXPECT_TRUE(boss().isActive);
    EXPECT_FALSE(boss().endPortal->ActiveSelf());
    const unsigned long dyingFrom = engine().FrameCount();
    ASSERT_TRUE(FramesUntil([&] { return !boss().isActive; }, 60));
    // The 0.5 s make about 30 frames. The dying began during HitWithHazard(), a few frames before
    // the count was taken, which the tolerance of 3 covers.
    EXPECT_NEAR(static_cast<double>(engine().FrameCount() - dyingFrom), 30.0, 3.0);
    EXPECT_TRUE(boss().endPortal->ActiveSelf());
    EXPECT_EQ(engine().FindObjectOfType<BossTrigger>(), nullptr);
    EXPECT_NE(Named("Trigger"), nullptr);  // the object stays
    EXPECT_FALSE(Playing("BossThud"));
    EXPECT_FALSE(Playing("BossTheme"));
}

TEST_F(ContraptionBossTest, TimeScaleZeroHoldsTheCountdown) {
    LoadLevelAlive();
    boss().Activate();
    // Ten frames get the countdown going and stay well within its 1 s; the 200 frames below would
    // outlast it if time ran.
    Frames(10);
    const float timer = boss().Timer();
    engine().SetTimeScale(0);
    Frames(200);
    EXPECT_FLOAT_EQ(boss().Timer(), timer);
    EXPECT_FALSE(boss().IsCharging());
}

}  // namespace
