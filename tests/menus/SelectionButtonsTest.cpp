/*
 * Checks how level and world buttons derive their look from the completed levels and collected
 * gems in LevelSystem. The store is normally filled before a button is placed, because the button
 * reads it when it starts; later changes show after a refresh or a new load of the scene. Level
 * buttons are judged by their interactable flag and two marks, world buttons by touch, animation
 * triggers and a label. One test also goes through the Settings erase, which has to reach buttons
 * already on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/LevelButton.h"
#include "menus/MenuFixture.h"
#include "menus/Settings.h"
#include "menus/WorldButton.h"
#include "platform/animation/Animator.h"
#include "progress/LevelSystem.h"

namespace {

class SelectionButtons : public menu_test::MenuFixture {
protected:
    // Builds a button without opening a creation group, so that a scene's build function can call
    // it too. PlaceLevelButton adds the group and the frame for tests that need a single button.
    LevelButton& AddLevelButton(int level, bool preset = false) {
        engine::GameObject& go = engine().CreateObject("Level" + std::to_string(level));
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>();
        auto& button = go.AddComponent<LevelButton>();
        // The index and the preset have to be set before the creation handlers run, since the
        // state is worked out from them.
        button.levelIndex = level;
        button.isLevelAccessible = preset;
        button.gem = Widget<engine::Image>("Gem", &go);
        button.checkMark = Widget<engine::Image>("Check", &go);
        return button;
    }
    LevelButton& PlaceLevelButton(int level, bool preset = false) {
        Place();
        LevelButton& b = AddLevelButton(level, preset);
        Placed();
        Frames(1);
        return b;
    }

    static bool Interactable(const LevelButton& b) {
        return b.gameObject().GetComponent<engine::Button>()->interactable;
    }
    static void CompleteWorldGems(int world, int count) {
        // Worlds start at 4, 15 and 26, and a number other than 1 or 2 is taken as world 3. For
        // example, world 2 with a count of 9 adds gems 15 to 23, one short of the full ten.
        const int first = world == 1 ? 4 : world == 2 ? 15 : 26;
        for (int i = 0; i < count; ++i) LevelSystem::gems.push_back(first + i);
    }
};

struct LevelCase {
    // Becomes part of the test's name, so it must be unique in the list and use only letters,
    // digits and underscores.
    const char* name;
    int level;
    bool preset;
    std::vector<int> completed;
    std::vector<int> gems;
    bool accessible, checked, gemShown;
};

class LevelButtonCases : public SelectionButtons, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelButtonCases, ShowsTheLevelsStateFromTheStore) {
    const LevelCase& c = GetParam();
    LevelSystem::levels = c.completed;
    LevelSystem::gems = c.gems;
    LevelButton& b = PlaceLevelButton(c.level, c.preset);
    EXPECT_EQ(b.isLevelAccessible, c.accessible);
    EXPECT_EQ(Interactable(b), c.accessible);
    EXPECT_EQ(b.isLevelCompleted, c.checked);
    EXPECT_EQ(b.checkMark->IsShown(), c.checked);
    EXPECT_EQ(b.isGemCollected, c.gemShown);
    EXPECT_EQ(b.gem->IsShown(), c.gemShown);
}

// A level opens when the index just below it is completed: 6 needs 5, and 4 is not enough. The
// same step crosses the gap between worlds, so 15 needs 14 and not 13, and 26 needs 25. The first
// level has no such predecessor among the levels and relies on its preset. The gem mark follows
// the gem list alone, even when the level is neither open nor completed.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelButtonCases,
    testing::Values(LevelCase{"FirstLevelOfWorldOneOnlyWhenPreset", 4, false, {}, {}, false, false, false},
                    LevelCase{"PresetFirstLevel", 4, true, {}, {}, true, false, false},
                    LevelCase{"OpenedByTheLevelBelow", 6, false, {5}, {}, true, false, false},
                    LevelCase{"NotOpenedByALevelFurtherDown", 6, false, {4}, {}, false, false, false},
                    LevelCase{"CompletedWithItsGem", 5, false, {4, 5}, {5}, true, true, true},
                    LevelCase{"GemWithoutCompletionStillShowsTheGem", 5, false, {}, {5}, false, false, true},
                    LevelCase{"WorldTwoOpensOnlyAfterIndex14", 15, false, {13}, {}, false, false, false},
                    LevelCase{"WorldTwoOpenedBy14", 15, false, {14}, {}, true, false, false},
                    LevelCase{"WorldThreeOpenedBy25", 26, false, {25}, {}, true, false, false}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionButtons, EraseTakesTheMarksAwayButAnOpenButtonStaysOpenUntilTheSceneIsLoadedAgain) {
    constexpr int kMenu = 3;
    // Registered as a scene so that it can be loaded twice; each load builds new buttons with
    // their authored presets. Only level 4 is preset to open.
    engine().RegisterScene(kMenu, [this](engine::Engine& e) {
        AddLevelButton(4, true);
        AddLevelButton(5);
        AddLevelButton(6);
        e.CreateObject("Screen").AddComponent<engine::Canvas>();
    });
    // Completing 4 opens 5 and completing 5 opens 6, so all three buttons are open before the
    // erase.
    LevelSystem::levels = {4, 5};
    LevelSystem::gems = {4};
    LevelSystem::deaths = 7;
    LevelSystem::setLanguageID = 1;
    engine().LoadScene(kMenu);
    Frames(2);
    std::vector<LevelButton*> buttons;
    // The checks below index this list by creation order: 0 is level 4 and 2 is level 6.
    engine().ForEachObjectOfType<LevelButton>([&](LevelButton& b) { buttons.push_back(&b); });
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(Interactable(*buttons[2]));
    EXPECT_TRUE(buttons[0]->checkMark->IsShown());

    Place();
    auto& settings = engine().CreateObject("SettingsScreen").AddComponent<Settings>();
    settings.gameObject().AddComponent<engine::Canvas>();
    Placed();
    // No frame runs between this call and the checks, so the marks must be refreshed within the
    // call itself.
    settings.EraseDataButton();
    for (LevelButton* b : buttons) {
        SCOPED_TRACE(b->levelIndex);
        EXPECT_FALSE(b->checkMark->IsShown());
        EXPECT_FALSE(b->gem->IsShown());
        EXPECT_TRUE(Interactable(*b)) << "unlocked buttons stay unlocked";
    }
    EXPECT_TRUE(LevelSystem::levels.empty());
    EXPECT_TRUE(LevelSystem::gems.empty());
    // The erase empties the two lists and leaves the death count and the language as they were.
    EXPECT_EQ(LevelSystem::deaths, 7);
    EXPECT_EQ(LevelSystem::setLanguageID, 1);
    EXPECT_TRUE(TheLog().Contains("Save file saved to the drive"));

    engine().LoadScene(kMenu);
    Frames(2);
    // The state is gathered from the new buttons, because the earlier pointers belong to the scene
    // that was replaced.
    std::vector<bool> open;
    engine().ForEachObjectOfType<LevelButton>([&](LevelButton& b) { open.push_back(Interactable(b)); });
    EXPECT_EQ(open, (std::vector<bool>{true, false, false})) << "only the preset button after the reload";
}

TEST_F(SelectionButtons, ARefreshOpensALevelButNeverLocksOne) {
    LevelButton& b = PlaceLevelButton(6);
    EXPECT_FALSE(Interactable(b));
    // Level 5 opens 6 on the refresh. Taking 5 away again and refreshing changes nothing, since a
    // refresh can only set the accessible state.
    LevelSystem::levels = {5};
    b.RefreshData();
    EXPECT_TRUE(Interactable(b));
    LevelSystem::levels.clear();
    b.RefreshData();
    EXPECT_TRUE(Interactable(b));
}

class WorldButtons : public SelectionButtons {
protected:
    // The opening level is the one whose completion unlocks the world, here 13 for world 2. A
    // preset world is open whatever that level's state.
    WorldButton& PlaceWorldButton(int world, int openingLevel, bool preset = false) {
        Place();
        engine::GameObject& go = engine().CreateObject("World" + std::to_string(world));
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>();
        go.AddComponent<engine::Animator>();
        auto& button = go.AddComponent<WorldButton>();
        button.worldNumber = world;
        button.levelIndex = openingLevel;
        button.isWorldAccessible = preset;
        // The label is a plain object that is switched on or off as a whole, which is why the
        // tests ask for ActiveSelf.
        button.hardModeText = engine().CreateObject("HardMode", &go);
        Placed();
        Frames(1);
        return button;
    }

    // The triggers the button has set on its animation, in order.
    static std::vector<std::string> Look(const WorldButton& b) {
        return b.gameObject().GetComponent<engine::Animator>()->TriggerHistory();
    }
    static bool TakesTouches(const WorldButton& b) {
        return b.gameObject().GetComponent<engine::Image>()->ReceivesTouches();
    }
    static bool Clickable(const WorldButton& b) { return b.gameObject().GetComponent<engine::Button>()->IsUsable(); }
};

TEST_F(WorldButtons, AClosedWorldTakesNoTouchesAndLooksDisabled) {
    WorldButton& b = PlaceWorldButton(2, 13);
    EXPECT_FALSE(b.isWorldAccessible);
    EXPECT_FALSE(TakesTouches(b));
    EXPECT_FALSE(Clickable(b));
    // Comparing the whole history shows that one trigger was set and that the button did not pass
    // through Normal first.
    EXPECT_EQ(Look(b), std::vector<std::string>{"Disabled"});
}

TEST_F(WorldButtons, TheCompletionOfItsLevelOpensTheWorld) {
    LevelSystem::levels = {13};
    WorldButton& b = PlaceWorldButton(2, 13);
    EXPECT_TRUE(b.isWorldAccessible);
    EXPECT_TRUE(TakesTouches(b));
    EXPECT_TRUE(Clickable(b));
    EXPECT_EQ(Look(b), std::vector<std::string>{"Normal"});
}

TEST_F(WorldButtons, APresetWorldIsOpenWithNothingDone) {
    // Level 3 is not in the empty store, so the preset alone opens this world.
    WorldButton& b = PlaceWorldButton(1, 3, true);
    EXPECT_TRUE(Clickable(b));
    EXPECT_EQ(Look(b), std::vector<std::string>{"Normal"});
}

TEST_F(WorldButtons, TheHardModeLabelNeedsAllTenGemsOfItsOwnWorld) {
    // The store holds 19 gems, 4 to 13 and 15 to 23. A label that went by the total would show for
    // both worlds, while one that counts its own range shows for world 1 and not for world 2.
    CompleteWorldGems(1, 10);
    CompleteWorldGems(2, 9);
    WorldButton& second = PlaceWorldButton(2, 13);
    EXPECT_FALSE(second.hardModeText->ActiveSelf()) << "nine of ten, whatever the other worlds hold";
    WorldButton& first = PlaceWorldButton(1, 3, true);
    EXPECT_TRUE(first.hardModeText->ActiveSelf());
}

}  // namespace
