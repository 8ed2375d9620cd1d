/*
 * Plays the bundled demo script once and judges the run from two sides: the text it logged and the
 * save it left behind. The log checks go from single events to the closing summary line, whose
 * frame count is taken from the log itself. The save is read last, between two resets of the
 * progress.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "fixtures/BundledScript.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

using testing_support::ResetProgress;

TEST(DemoRun, PlaysFromStartUpThroughTheLevelAndQuitsLeavingTheSave) {
    // The frame limit is the runner's own default, so the test follows that default instead of
    // fixing a second number here.
    auto run = testing_support::PlayBundledScript("demo.txt", RunnerOptions{}.frames);
    EXPECT_EQ(run->status, 0);
    const std::string log = run->Log();

    EXPECT_NE(log.find("runner: the game quit after"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    for (const char* scene : {"scene 1 loaded", "scene 2 loaded", "scene 4 loaded", "scene 5 loaded"})
        EXPECT_NE(log.find(scene), std::string::npos) << scene;
    EXPECT_NE(log.find("achievement reported: achievement_complete_1_level at 100%"), std::string::npos);
    EXPECT_NE(log.find("achievement reported: achievement_lucky_me at 100%"), std::string::npos);
    // The game's events as they happen, then the summary.
    for (const char* event : {"] runner: death counted: 1 in all\n", "] runner: level 4 completed\n",
                              "] runner: gem of level 4 collected\n", "] runner: scene 4 loaded: 04-level-1\n"})
        EXPECT_NE(log.find(event), std::string::npos) << event;
    // Compares the first occurrence of each text. The event checks above fail if either is absent,
    // so an npos, the largest value, cannot pass unnoticed here.
    EXPECT_LT(log.find("death counted"), log.find("level 4 completed"));
    const std::string dropped = "runner: scene 1's sound service on 'SoundService' is dropped";
    EXPECT_NE(log.find(dropped), std::string::npos) << log;
    // Equal first and last positions mean one occurrence. Two npos would be equal as well, so the
    // check before this one is needed.
    EXPECT_EQ(log.find(dropped), log.rfind(dropped)) << "told more than once";
    // The summary counts the frames up to the quit, whatever the demo's length.
    const std::string quit = "runner: the game quit after ";
    const std::size_t quitAt = log.find(quit);
    // Must stop here on npos: adding the 28 characters of the phrase would wrap round to 27 and
    // cut text from the wrong place.
    ASSERT_NE(quitAt, std::string::npos) << log;
    // Takes the text from the end of the phrase to the next space, so "quit after 900 " would give
    // "900".
    const std::string frames =
        log.substr(quitAt + quit.size(), log.find(' ', quitAt + quit.size()) - quitAt - quit.size());
    EXPECT_NE(log.find("runner: summary: " + frames +
                       " frames, ended in scene 1 (01-main-menu); 1 levels completed, 1 gems, "
                       "1 deaths; last save succeeded; 0 failed checks, 0 error lines\n"),
              std::string::npos)
        << log;

    // What the save file holds, read back through the game's own loader.
    ResetProgress();
    auto saved = SaveSystem::LoadGame();
    // The lines below dereference the result, so a failed load has to end the test here.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelData, std::vector<int>{4});
    EXPECT_EQ(saved->gemData, std::vector<int>{4});
    EXPECT_EQ(saved->deathData, 1);
    ResetProgress();
}

}  // namespace
