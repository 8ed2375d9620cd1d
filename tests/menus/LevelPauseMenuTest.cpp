/*
 * Walks through the levels found in the bundled scene set and works the pause panel of each by
 * clicking its buttons. The fixture loads the content and keeps a map from build index to scene
 * name, which the test filters with IsLevel. The progress lists, the death count and the time
 * scale outlive a single scene, so they are put back around the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "progress/LevelSystem.h"
#include "runner/GameTypes.h"

namespace {

// Build indices of the levels: ten per world, after each world's level selection.
bool IsLevel(int buildIndex) {
    // The gaps matter: 14 and 25 lie between two worlds' levels and are skipped.
    return (buildIndex >= 4 && buildIndex <= 13) || (buildIndex >= 15 && buildIndex <= 24) ||
           (buildIndex >= 26 && buildIndex <= 35);
}

class LevelPauseMenu : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
        std::string error;
        ASSERT_TRUE(LoadContent(engine(), PLATFORMER_CONTENT_DIR "/scenes", error, &sceneNames)) << error;
    }
    void TearDown() override {
        // A failed ASSERT can end the test while the game is paused, so the time scale is restored
        // here.
        engine().SetTimeScale(1);
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
    }

    std::map<int, std::string> sceneNames;
};

TEST_F(LevelPauseMenu, EveryLevelOpensItsPanelStoppingTimeAndContinueRestartsTime) {
    int levels = 0;
    for (const auto& [buildIndex, name] : sceneNames) {
        if (!IsLevel(buildIndex)) continue;
        SCOPED_TRACE(name);
        ++levels;
        // A failed EXPECT does not end the loop, so a level that stayed paused would otherwise
        // hand time scale 0 to the next one.
        engine().SetTimeScale(1);
        engine().LoadSceneNow(buildIndex);
        Frames(2);

        auto* panelObject = engine().FindObjectByName("PausePanel");
        ASSERT_NE(panelObject, nullptr);
        auto* panel = panelObject->GetComponent<engine::Canvas>();
        auto* animation = panelObject->GetComponent<engine::Animator>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(animation, nullptr);
        EXPECT_FALSE(panel->IsShown()) << "the panel starts hidden";

        ASSERT_TRUE(Click("PauseButton"));
        EXPECT_TRUE(panel->IsShown());
        EXPECT_TRUE(animation->GetBool("isOpen"));
        EXPECT_EQ(engine().TimeScale(), 0);
        const double paused = engine().ScaledTime();
        Frames(10);
        EXPECT_EQ(engine().ScaledTime(), paused) << "scaled time stands still while paused";

        ASSERT_TRUE(Click("ContinueButton"));
        EXPECT_FALSE(animation->GetBool("isOpen"));
        EXPECT_EQ(engine().TimeScale(), 1);
        EXPECT_EQ(engine().ActiveSceneBuildIndex(), buildIndex);
        for (const char* button : {"RestartButton", "MainMenuButton"})
            EXPECT_NE(engine().FindObjectByName(button), nullptr) << button;
    }
    // Without this count the test would pass even if no level had been visited.
    EXPECT_GE(levels, 1) << "the bundled set holds levels";
}

}  // namespace
