/*
 * Sends a collider into a story cutscene's volume and checks the one-time playback, the skip
 * canvas and the controls, then ends, holds or leaves the scene with Skip, Pause and
 * SkipAndNextLevel. In contrast to the boss triggers, any collider starts it and it does not
 * survive a reload. The arena function reads needsCutsceneMode while the level is being built, so
 * a test sets it before loading. A last test calls the entry point of BossCutscene in a bare
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bosses/ArenaFixture.h"
#include "bosses/BossCutscene.h"
#include "bosses/CutScene.h"
#include "platform/timeline/Timeline.h"

namespace {

class CutSceneTest : public boss_testing::ArenaFixture {
protected:
    bool needsCutsceneMode = true;

    CutSceneTest() {
        config.start = {-8, 1.02f, 0};
        arena = [this](engine::Engine& e) {
            engine::GameObject& go = Block(e, "CutScene", "Untagged", {0, 2}, {2, 4}, true);
            auto& player = go.AddComponent<engine::TimelinePlayer>();
            auto timeline = std::make_shared<engine::Timeline>();
            timeline->name = "Story";
            // One second, so a wait of 70 frames sees the timeline end by itself.
            timeline->length = 1;
            player.timeline = timeline;
            go.AddComponent<CutScene>().needsCutsceneMode = needsCutsceneMode;
            // Nothing here hides the canvas, yet the first test expects it hidden once the level
            // is loaded and before any entry.
            e.CreateObject("Skip", &go).AddComponent<engine::Canvas>();
        };
    }
    // Gives null once the behaviour is gone; timeline() dereferences it and must not be called
    // after that.
    CutScene* cutScene() { return engine().FindObjectOfType<CutScene>(); }
    engine::TimelinePlayer* timeline() { return cutScene()->gameObject().GetComponent<engine::TimelinePlayer>(); }
    bool SkipShown() { return Named("Skip")->GetComponent<engine::Canvas>()->IsShown(); }
    bool ControlsShown() { return Named("Controls")->GetComponent<engine::Canvas>()->IsShown(); }
    void Enter() {
        player().gameObject().SetPosition({-1.2f, 1.02f, 0});
        Frames(3);
    }
};

TEST_F(CutSceneTest, TheFirstColliderPlaysItOnceShowingTheSkipCanvasAndTakingTheControls) {
    LoadLevelAlive();
    EXPECT_FALSE(SkipShown());
    Block(engine(), "Crate", "Untagged", {0, 2}, {1, 1}, false, 0, true);  // any collider counts
    Frames(3);
    EXPECT_TRUE(cutScene()->hasPlayed);
    EXPECT_TRUE(timeline()->IsPlaying());
    EXPECT_TRUE(SkipShown());
    EXPECT_FALSE(ControlsShown());
    Frames(70);
    EXPECT_FALSE(timeline()->IsPlaying());  // ended by itself
    Enter();
    EXPECT_EQ(timeline()->StartCount(), 1);  // a second entry does not replay it
    EXPECT_NE(cutScene(), nullptr);
}

TEST_F(CutSceneTest, WithoutCutsceneModeTheControlsStayAndSkipStillReturnsThem) {
    needsCutsceneMode = false;
    LoadLevelAlive();
    Enter();
    EXPECT_TRUE(ControlsShown());
    cutScene()->Skip();
    EXPECT_FALSE(timeline()->IsPlaying());
    EXPECT_FALSE(SkipShown());
    EXPECT_TRUE(ControlsShown());
    // The timeline and the canvas change within Skip() itself, while the behaviour is gone after
    // the next frame.
    Frames(1);
    EXPECT_EQ(cutScene(), nullptr);
}

TEST_F(CutSceneTest, PauseHoldsTheTimelineAndAReloadPlaysItAgain) {
    LoadLevelAlive();
    Enter();
    cutScene()->Pause();
    // Longer than the whole timeline, so one that had kept running would have ended by now.
    Frames(100);
    EXPECT_EQ(timeline()->GetState(), engine::TimelinePlayer::State::Paused);
    engine().LoadScene(kLevel);
    Frames(2);
    player().Alive();
    // The reload made a new behaviour with its flag unset, which is why the next entry plays
    // again.
    EXPECT_FALSE(cutScene()->hasPlayed);
    Enter();
    EXPECT_TRUE(timeline()->IsPlaying());
}

TEST_F(CutSceneTest, SkipAndNextLevelFadesOutAllMusicAtOnceAndLoadsTheSceneOneSecondLater) {
    LoadLevelAlive();
    engine().RegisterScene(12, [](engine::Engine& e) { e.CreateObject("Twelve"); });
    Enter();
    Source("MainTheme")->Play();
    cutScene()->SkipAndNextLevel(12);
    // At about 60 frames a second, 59 frames stay just short of the one second delay and two more
    // pass it.
    Frames(59);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), kLevel);
    EXPECT_NE(cutScene(), nullptr);  // left as it was until the load
    Frames(2);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 12);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);  // the all-music fade removed the service
}

TEST(BossCutsceneTest, ItsEntryPointDoesNothing) {
    engine::Engine engine;
    auto& c = engine.CreateObject("Cut").AddComponent<BossCutscene>();
    c.CutScene();
    // The one object is "Cut" itself, so the call created nothing and removed nothing.
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

}  // namespace
