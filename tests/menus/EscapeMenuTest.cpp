/*
 * Drives the pause menu by calling its methods directly in a small level and watching the time
 * scale, the panel and the active scene. SetUp registers a start-up scene and a level, loads the
 * level and finds the menu in it. Restarting and leaving take effect only about a second after the
 * call, so these tests run frames before they look at the scene. Time must be running again by
 * then, which is why they also check the time scale right after the call.
 */
#include <gtest/gtest.h>

#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "flow/SceneChanger.h"
#include "menus/EscapeMenu.h"
#include "menus/MenuFixture.h"
#include "menus/StopWatch.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"

namespace {

constexpr int kStartUp = 0;
constexpr int kLevel = 20;

class PauseMenu : public menu_test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine().RegisterScene(kStartUp, [](engine::Engine& e) { e.CreateObject("StartUp"); });
        engine().RegisterScene(kLevel, [this](engine::Engine& e) {
            e.CreateObject("Fader").AddComponent<SceneChanger>();
            engine::GameObject& panel = e.CreateObject("PausePanel");
            panel.AddComponent<engine::Canvas>();
            // Must sit on the same object as the canvas, because PanelAnimation reaches it through
            // the canvas.
            panel.AddComponent<engine::Animator>();
            auto& pause = e.CreateObject("Pause").AddComponent<EscapeMenu>();
            pause.escapeMenuCanvas = panel.GetComponent<engine::Canvas>();
            (void)this;
        });
        // Both scenes are registered first, so the level can be loaded here and the menu has
        // somewhere to leave to.
        engine().LoadScene(kLevel);
        Frames(2);
        menu = engine().FindObjectOfType<EscapeMenu>();
        ASSERT_TRUE(menu);
    }

    engine::Canvas& Panel() { return *menu->escapeMenuCanvas.get(); }
    engine::Animator& PanelAnimation() { return *Panel().gameObject().GetComponent<engine::Animator>(); }

    // A Ref tests false once its object is destroyed. The menu belongs to the level, so it must
    // not be used after the scene has changed.
    engine::Ref<EscapeMenu> menu;
};

TEST_F(PauseMenu, StartsHiddenAndLetsTheBackKeyLeave) {
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_TRUE(engine().BackKeyLeavesApp());
}

TEST_F(PauseMenu, OpenStopsTimeAndContinueRestartsItWithThePanelStillEnabled) {
    menu->OpenMenu();
    EXPECT_TRUE(Panel().IsShown());
    EXPECT_TRUE(PanelAnimation().GetBool("isOpen"));
    EXPECT_EQ(engine().TimeScale(), 0);
    const double before = engine().ScaledTime();
    Frames(30);
    // Thirty frames went by, yet scaled time stood still, compared exactly.
    EXPECT_EQ(engine().ScaledTime(), before);
    menu->Continue();
    EXPECT_FALSE(PanelAnimation().GetBool("isOpen"));
    EXPECT_EQ(engine().TimeScale(), 1);
    EXPECT_TRUE(Panel().IsShown()) << "closing is the animation's business";
}

TEST_F(PauseMenu, RestartFromThePausedMenuReloadsTheLevelOneSecondLater) {
    menu->OpenMenu();
    // A restart loads the same build index again, so only the load count can tell a reload from no
    // reload.
    const unsigned long loads = engine().SceneLoadCount();
    menu->RestartLevel();
    EXPECT_EQ(engine().TimeScale(), 1);
    Frames(55);
    // Nothing may have loaded after 55 frames, and exactly one load must have happened by frame
    // 65, which brackets the delay from both sides.
    EXPECT_EQ(engine().SceneLoadCount(), loads);
    Frames(10);
    EXPECT_EQ(engine().SceneLoadCount(), loads + 1);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), kLevel);
}

TEST_F(PauseMenu, MainMenuEndsTheRunTheMusicAndTheFirstTwoBossTriggers) {
    Place();
    auto& watch = Widget<StopWatch>("StopWatch");
    auto& first = Widget<BossTrigger>("Trigger1");
    auto& second = Widget<BossTriggerSecondWorld>("Trigger2");
    auto& third = Widget<BossTriggerWorldThree>("Trigger3");
    Placed();
    Frames(1);
    watch.StartTimer();
    // The objects are destroyed below, so their fate is read through Refs; the plain references
    // above would dangle.
    const engine::Ref<StopWatch> watchRef = watch;
    const engine::Ref<BossTrigger> firstRef = first;
    const engine::Ref<BossTriggerSecondWorld> secondRef = second;
    const engine::Ref<BossTriggerWorldThree> thirdRef = third;
    service->PlayClip("MainTheme", true);

    menu->OpenMenu();
    menu->MainMenu();
    EXPECT_EQ(engine().TimeScale(), 1);
    // One frame is enough for the destroyed objects to go, well before the scene changes, so their
    // absence is the menu's doing and not the scene load's.
    Frames(1);
    EXPECT_FALSE(watchRef);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(thirdRef) << "the world-3 trigger is not touched";
    Frames(70);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), kStartUp);
    // Checked again after the scene change, which this trigger survives as well.
    EXPECT_TRUE(thirdRef);
    EXPECT_FALSE(AudioManager::instance) << "the music faded out and its service went";
}

// The stopwatch and triggers are optional: with none of them placed, leaving must still work, here
// even without opening the menu first.
TEST_F(PauseMenu, MainMenuWithoutARunOrTriggersStillLeaves) {
    menu->MainMenu();
    Frames(70);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), kStartUp);
}

}  // namespace
