/*
 * Plays through the level selection screens using the real scene content: it opens a world from
 * the world selection, then checks its buttons, marks, paging and way back. Progress is written
 * straight into LevelSystem's static lists and must be there before OpenWorld builds the screens.
 * Scene changes pass through a fade, so each click that may change scene is followed by enough
 * frames to finish it. The log is searched as well, since a click that leads nowhere must not
 * report an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "menus/LevelButton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/LevelSystem.h"
#include "runner/GameTypes.h"

namespace {

constexpr int kWorldSelection = 2;
// The scene changer's fade before a load, and a few frames to spare.
constexpr int kFadeFrames = 65;

// These lists are static and survive the engine, so they are cleared both before and after each
// test.
void ResetProgress() {
    LevelSystem::levels.clear();
    LevelSystem::gems.clear();
    LevelSystem::deaths = 0;
}

class WorldLevelSelection : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ResetProgress();
        std::string error;
        ASSERT_TRUE(LoadContent(engine(), PLATFORMER_CONTENT_DIR "/scenes", error)) << error;
    }
    void TearDown() override { ResetProgress(); }

    // Opens the world's level selection the way a player does: through the world selection.
    void OpenWorld(const char* worldButton, int selection) {
        engine().LoadSceneNow(kWorldSelection);
        Frames(2);
        // Click reports false for a locked button, so the world's opening level must already be in
        // LevelSystem.
        ASSERT_TRUE(Click(worldButton)) << worldButton << " is locked";
        Frames(kFadeFrames);
        ASSERT_EQ(engine().ActiveSceneBuildIndex(), selection);
        Frames(2);
    }
    // An image that is not set counts as not shown, so a button without a mark can be checked like
    // the others.
    bool Shown(const engine::Ref<engine::Image>& image) { return image.get() && image->IsShown(); }
    bool NoErrorLogged() {
        for (const auto& line : engine().GetLog().Lines())
            if (line.level == engine::Log::Level::Error) return false;
        return true;
    }
};

struct ButtonCase {
    const char* name;
    int levelIndex;
    bool interactable;
    bool completed;
    bool gem;
};

TEST_F(WorldLevelSelection, WorldTwoShowsItsTenLevelsWithOnlyTheBossLevelOpenAfterLevel23) {
    // World 1 done (which opens world 2), and a save from a fuller set: levels 15, 23 and 24
    // completed, the boss level's gem collected.
    for (int level = 4; level <= 13; ++level) LevelSystem::levels.push_back(level);
    LevelSystem::levels.insert(LevelSystem::levels.end(), {15, 23, 24});
    LevelSystem::gems.push_back(24);
    OpenWorld("World2Button", 14);

    // A button is open when the level just before its index is completed: 16 follows 15, and 24
    // follows 23. Completion alone does not open it: 15 and 23 have their check marks but stay
    // locked, because 14 and 22 are not in the list.
    const std::vector<ButtonCase> cases = {
        {"Level1Button", 15, false, true, false},  {"Level2Button", 16, true, false, false},
        {"Level3Button", 17, false, false, false}, {"Level4Button", 18, false, false, false},
        {"Level5Button", 19, false, false, false}, {"Level6Button", 20, false, false, false},
        {"Level7Button", 21, false, false, false}, {"Level8Button", 22, false, false, false},
        {"Level9Button", 23, false, true, false},  {"Level10Button", 24, true, true, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = engine().FindObjectByName(c.name);
        ASSERT_NE(object, nullptr);
        auto* levelButton = object->GetComponent<LevelButton>();
        ASSERT_NE(levelButton, nullptr);
        EXPECT_EQ(levelButton->levelIndex, c.levelIndex);
        EXPECT_EQ(object->GetComponent<engine::Button>()->interactable, c.interactable);
        EXPECT_EQ(Shown(levelButton->checkMark), c.completed);
        EXPECT_EQ(Shown(levelButton->gem), c.gem);
    }

    // Level 16 is not in this set: its open button leads nowhere, and says nothing.
    ASSERT_TRUE(Click("Level2Button"));
    // Waiting out the full fade matters here, because checking sooner would find scene 14 active
    // even if a load were on its way.
    Frames(kFadeFrames);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 14);
    EXPECT_TRUE(NoErrorLogged());

    // The boss level is.
    ASSERT_TRUE(Click("Level10Button"));
    Frames(kFadeFrames);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 24);
    EXPECT_TRUE(NoErrorLogged());
}

TEST_F(WorldLevelSelection, EachWorldsSelectionGlidesToItsSecondPageAndLeadsBackToTheWorlds) {
    struct World {
        const char* button;
        int selection;
        int openedBy;
    };
    for (const World& world : {World{"World2Button", 14, 13}, World{"World3Button", 25, 24}}) {
        SCOPED_TRACE(world.button);
        // Without this the level from the first pass would stay in the list, and the second world
        // would no longer be opened by level 24 alone.
        ResetProgress();
        LevelSystem::levels.push_back(world.openedBy);
        OpenWorld(world.button, world.selection);

        // Nothing completed in the world: every button locked, no marks.
        for (int n = 1; n <= 10; ++n) {
            const std::string name = "Level" + std::to_string(n) + "Button";
            auto* object = engine().FindObjectByName(name);
            ASSERT_NE(object, nullptr) << name;
            EXPECT_FALSE(object->GetComponent<engine::Button>()->interactable) << name;
            EXPECT_FALSE(Click(name)) << name;
        }

        auto* page2 = engine().FindObjectByName("Page2");
        auto* selector = engine().FindObjectByName("LevelSelect");
        ASSERT_NE(page2, nullptr);
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(Click("RightArrow"));
        Frames(60);
        // The comparison is exact, so the glide has to end precisely on the selector's position
        // within the 60 frames and not merely come near it.
        EXPECT_EQ(page2->Position().x, selector->Position().x);

        ASSERT_TRUE(Click("BackButton"));
        Frames(kFadeFrames);
        EXPECT_EQ(engine().ActiveSceneBuildIndex(), kWorldSelection);
        EXPECT_TRUE(NoErrorLogged());
        // Missing objects or sounds may be logged below error level, which NoErrorLogged would not
        // notice.
        EXPECT_FALSE(engine().GetLog().Contains("cannot be found"));
    }
}

}  // namespace
