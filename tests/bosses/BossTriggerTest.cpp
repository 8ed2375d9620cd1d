/*
 * Runs one set of tests against three boss triggers, each paired with its own boss, from the
 * player's entry through the intro to a skip, the fight and a restart. A small traits type carries
 * the trigger, the boss and two flags, and the tests take their expectations from those flags
 * where the worlds differ. The fixture's arena function builds the boss first and then the trigger
 * that points to it. It runs on every load of the level, so a test that needs more objects wraps
 * it before loading. The player is moved by setting a position and running a few frames, in which
 * physics notices the entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bosses/ArenaFixture.h"
#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "bosses/ContraptionBoss.h"
#include "bosses/MossBoss.h"
#include "bosses/WorldThreeBoss.h"
#include "platform/timeline/Timeline.h"

namespace {

// Each world's trigger with its boss and what differs between them.
template <class TriggerT, class BossT, bool kShowsSkipCanvas, bool kActivatesWhileActive>
struct World {
    using Trigger = TriggerT;
    using Boss = BossT;
    // True where the start of the intro shows the skip canvas; in the first world it stays hidden.
    static constexpr bool showsSkipCanvas = kShowsSkipCanvas;
    // True where entering again during a running fight activates the boss once more.
    static constexpr bool activatesWhileActive = kActivatesWhileActive;
};
using WorldOne = World<BossTrigger, ContraptionBoss, false, true>;
using WorldTwo = World<BossTriggerSecondWorld, MossBoss, true, false>;
using WorldThree = World<BossTriggerWorldThree, WorldThreeBoss, true, false>;

// For a BossTrigger this plain overload wins over the template below, which needs a
// HasCutscenePlayed() method.
bool Played(const BossTrigger& t) { return t.hasCutscenePlayed; }
template <class T>
bool Played(const T& t) {
    return t.HasCutscenePlayed();
}

template <class W>
class BossTriggerTest : public boss_testing::ArenaFixture {
protected:
    using Trigger = typename W::Trigger;
    using Boss = typename W::Boss;

    // The fixture shares ownership, so the same timeline serves the trigger of every load and, in
    // one test, the boss as well.
    std::shared_ptr<engine::Timeline> intro = std::make_shared<engine::Timeline>();

    BossTriggerTest() {
        intro->name = "Intro";
        intro->length = 2;
        // The signal sits at 0.5 s of 2 s: a skip a few frames after the entry comes before it,
        // and a wait of 40 frames gets past it.
        intro->signals.push_back({0.5f, "", "PlaySound", std::string("BossRoar")});
        config.start = {-8, 1.02f, 0};
        // A restart runs this again and makes a new boss and a second trigger, which is what the
        // test of a restart after a death relies on.
        arena = [this](engine::Engine& e) {
            engine::GameObject& bossObject = Body(e, "Boss", {12, 2}, {2, 2});
            bossObject.AddComponent<engine::CameraShakeSource>();
            auto& boss = bossObject.AddComponent<Boss>();
            // Just the branch that fits Boss is compiled, so the other bosses need not have these
            // fields.
            if constexpr (std::is_same_v<Boss, MossBoss>) {
                boss.introDuration = 1;
                boss.lives = 2;
            }
            if constexpr (std::is_same_v<Boss, WorldThreeBoss>) boss.lives = 3;
            engine::GameObject& go = Block(e, "Trigger", "Untagged", {0, 2}, {2, 4}, true);
            auto& player = go.AddComponent<engine::TimelinePlayer>();
            player.timeline = intro;
            auto& trigger = go.AddComponent<Trigger>();
            // This links the trigger to the boss of the same load. After a restart the surviving
            // trigger has to find the new boss by itself.
            trigger.boss = &boss;
            auto& canvas = e.CreateObject("SkipCanvas").AddComponent<engine::Canvas>();
            // Hidden from the start, so that SkipShown() reports what the trigger did.
            canvas.SetShown(false);
            trigger.skipButtonCanvas = &canvas;
            if constexpr (std::is_same_v<Trigger, BossTriggerSecondWorld>)
                trigger.speechBubble = &e.CreateObject("SpeechBubble");
            if constexpr (std::is_same_v<Trigger, BossTriggerWorldThree>)
                trigger.sceneChanger = e.FindObjectOfType<SceneChanger>();
        };
    }
    // Dereferences the search result unchecked, so call it just while a trigger exists; boss() has
    // the same rule.
    Trigger& trigger() { return *engine().FindObjectOfType<Trigger>(); }
    Boss& boss() { return *engine().FindObjectOfType<Boss>(); }
    // Gives null once the player component has been removed, which is how the skip test sees that
    // the intro is over.
    engine::TimelinePlayer* timeline() {
        return trigger().gameObject().template GetComponent<engine::TimelinePlayer>();
    }
    bool SkipShown() { return Named("SkipCanvas")->GetComponent<engine::Canvas>()->IsShown(); }
    bool ControlsShown() { return Named("Controls")->GetComponent<engine::Canvas>()->IsShown(); }
    // Walks the player through the volume's left edge.
    void Enter() {
        // The volume is 2 wide around x = 0, so its left edge is at -1. At -1.2 the player's
        // middle is still outside while its body reaches in.
        player().gameObject().SetPosition({-1.2f, 1.02f, 0});
        Frames(3);
    }
    void LeaveAndComeBack() {
        // The player has to be outside for some frames first; without a seen exit the return would
        // not count as a new entry.
        player().gameObject().SetPosition({-8, 1.02f, 0});
        Frames(3);
        Enter();
    }
};

using Worlds = ::testing::Types<WorldOne, WorldTwo, WorldThree>;
TYPED_TEST_SUITE(BossTriggerTest, Worlds);

TYPED_TEST(BossTriggerTest, TheFirstEntryOfThePlayerPlaysTheIntroInCutsceneModeAfterTheMainThemeStopped) {
    this->LoadLevelAlive();
    this->Frames(2);
    // Started two frames in, because the trigger stops this theme at its own start.
    this->Source("MainTheme")->Play();
    this->Block(this->engine(), "Box", "Untagged", {0, 2}, {1, 1}, false, 0, true);  // not the player: nothing
    this->Frames(5);
    EXPECT_FALSE(Played(this->trigger()));
    EXPECT_FALSE(this->timeline()->IsPlaying());
    this->Enter();
    EXPECT_TRUE(Played(this->trigger()));
    EXPECT_TRUE(this->timeline()->IsPlaying());
    EXPECT_FALSE(this->ControlsShown());
    EXPECT_EQ(this->SkipShown(), TypeParam::showsSkipCanvas);
    EXPECT_FALSE(this->boss().isActive);
    // With the 3 frames of Enter() this is about 0.7 s, past the signal at 0.5 s and well before
    // the end at 2 s.
    this->Frames(40);
    EXPECT_TRUE(this->Playing("BossRoar"));  // the timeline's sound signal
}

TYPED_TEST(BossTriggerTest, TheTriggerStopsTheMainThemeWhenItStarts) {
    // The old builder is copied into the capture. Calling this->arena inside the new one would
    // make it call itself without end.
    this->arena = [inner = this->arena](engine::Engine& e) {
        inner(e);
        // Set while the level is being built; of all the sounds, just the main theme is left to
        // start by itself.
        for (Sound& s : e.FindObjectOfType<AudioManager>()->sounds) s.playOnAwake = s.name == "MainTheme";
    };
    this->LoadLevelAlive();
    this->Frames(1);
    EXPECT_FALSE(this->Playing("MainTheme"));
}

TYPED_TEST(BossTriggerTest, SkipEndsTheIntroHidesTheCanvasBringsTheControlsBackAndStartsTheFight) {
    this->LoadLevelAlive();
    this->Enter();
    this->trigger().Skip();
    // The removal of the timeline component is complete after one more frame.
    this->Frames(1);
    EXPECT_EQ(this->timeline(), nullptr);
    EXPECT_FALSE(this->SkipShown());
    EXPECT_TRUE(this->boss().isActive);
    this->Frames(200);  // the bosses' own shakes hand the controls back as well
    EXPECT_TRUE(this->ControlsShown());
    EXPECT_FALSE(this->Playing("BossRoar"));  // the intro's signal never came
    if constexpr (std::is_same_v<typename TypeParam::Trigger, BossTriggerSecondWorld>) {
        EXPECT_EQ(this->Named("SpeechBubble"), nullptr);
    }
}

TYPED_TEST(BossTriggerTest, AfterADeathTheSurvivorFindsTheNewBossAndStartsTheFightOnTheNextEntry) {
    this->LoadLevelAlive();
    this->Enter();
    this->engine().LoadScene(this->kLevel);  // the restart after a death
    this->Frames(2);
    this->player().Alive();
    // The reload created a second trigger, which has removed itself by now.
    EXPECT_EQ(this->engine().template CountObjectsOfType<typename TypeParam::Trigger>(), 1);
    EXPECT_TRUE(Played(this->trigger()));
    EXPECT_FALSE(this->boss().isActive);
    // With the flag already set, this entry starts the fight at once, with no intro and no Skip().
    this->Enter();
    EXPECT_TRUE(this->boss().isActive);
    // The survivor kept its timeline component, so a count of 1 covers both entries and shows that
    // the intro was not replayed.
    EXPECT_EQ(this->trigger().gameObject().template GetComponent<engine::TimelinePlayer>()->StartCount(), 1);
}

TYPED_TEST(BossTriggerTest, AnEntryWhileTheFightRunsActivatesAgainOnlyInWorldOne) {
    this->LoadLevelAlive();
    this->Enter();
    this->trigger().Skip();
    this->Frames(1);
    // Added when the fight already runs, so the first activation cannot have started it. A count
    // of 1 can then come just from the second entry.
    auto* bossTimeline = &this->boss().gameObject().template AddComponent<engine::TimelinePlayer>();
    bossTimeline->timeline = this->intro;
    this->Frames(1);
    this->LeaveAndComeBack();
    EXPECT_EQ(bossTimeline->StartCount(), TypeParam::activatesWhileActive ? 1 : 0);
}

using WorldTwoTrigger = BossTriggerTest<WorldTwo>;

// Naming one instance of the fixture template lets a plain TEST_F use its members without this->.
TEST_F(WorldTwoTrigger, ParksAWorldOneBossEveryFrameOnceItsIntroHasPlayed) {
    arena = [inner = arena](engine::Engine& e) {
        inner(e);
        Body(e, "OldBoss", {3, 3}, {1, 1}).AddComponent<ContraptionBoss>();
    };
    LoadLevelAlive();
    Frames(5);
    EXPECT_EQ(Named("OldBoss")->Position(), (engine::Vec3{3, 3, 0}));
    Enter();
    EXPECT_EQ(Named("OldBoss")->Position(), (engine::Vec3{100, 100, 0}));
    // Moved back by hand: a trigger that parked the old boss just once, at the entry, would leave
    // it here.
    Named("OldBoss")->SetPosition({1, 1, 0});
    Frames(1);
    EXPECT_EQ(Named("OldBoss")->Position(), (engine::Vec3{100, 100, 0}));
}

}  // namespace
