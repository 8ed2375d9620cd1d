/*
 * Plays bundled input scripts through the runner and judges each run by its log, the save it
 * leaves and the state of the engine at the end. The boss table gives the script, the level, the
 * number of frames to run and the log lines expected in order; one parameterised test checks every
 * row. The cutscene test does the same for a single script, but with exact log stamps. Order is
 * checked by position in the log: each search starts from the match before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "fixtures/BundledScript.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

// One boss run. The level is both the scene number looked for in the log and the level expected in
// the save, and intro is the timeline that must start exactly once.
struct ScriptCase {
    const char* script;
    int level;
    int frames;
    const char* intro;
    std::vector<const char*> lines;  // in this order in the log
};

using testing_support::PlayBundledScript;
using testing_support::ResetProgress;

std::size_t Count(const std::string& log, const std::string& text) {
    std::size_t n = 0;
    // Continues one character after each match until find reports none, so a text that does not
    // occur gives 0.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

class BossScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BossScripts, PlayFromEntryThroughOneDeathToTheWinAndLeaveThroughThePortal) {
    const ScriptCase& c = GetParam();
    auto run = PlayBundledScript(c.script, c.frames);
    EXPECT_EQ(run->status, 0);
    const std::string log = run->Log();

    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("warning: No entry point"), std::string::npos) << log;
    // Part of the sound service's warning about an unknown name, so a misspelt sound in the level
    // fails the run here.
    EXPECT_EQ(log.find("cannot be found"), std::string::npos) << log;
    const std::string loaded = "scene " + std::to_string(c.level) + " loaded";
    // Two loads together with one intro show that the reload after the death does not play the
    // intro again.
    EXPECT_EQ(Count(log, loaded), 2u) << "the level and its reload after the death";
    EXPECT_EQ(Count(log, std::string("timeline: started ") + c.intro), 1u) << "the intro plays once";
    std::size_t at = 0;
    for (const char* line : c.lines) {
        // The search starts at the previous match itself, not after it. Repeats in a row's list
        // work because other lines stand between them; two equal neighbours would both be met by
        // one log line.
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }

    // The save holds the level and the one death; every trigger's behaviour is gone.
    ResetProgress();
    auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelData, std::vector<int>{c.level});
    EXPECT_EQ(saved->deathData, 1);
    engine::Engine& e = run->Engine();
    // The engine outlives the run inside the result, so its objects can still be counted here. All
    // three trigger types are checked in every world.
    EXPECT_EQ(e.CountObjectsOfType<BossTrigger>(), 0);
    EXPECT_EQ(e.CountObjectsOfType<BossTriggerSecondWorld>(), 0);
    EXPECT_EQ(e.CountObjectsOfType<BossTriggerWorldThree>(), 0);
    // The same scene whose load ends each row's list, so the run must not have moved on from it.
    EXPECT_EQ(e.ActiveSceneBuildIndex(), 5);
}

// A row's level load is listed after the dying sound, so it can match only the reload and not the
// first entry. The frame counts must cover the whole script, including the walk out through the
// portal.
INSTANTIATE_TEST_SUITE_P(
    Worlds, BossScripts,
    ::testing::Values(ScriptCase{"boss-1.txt",
                                 13,
                                 1600,
                                 "ContraptionIntro",
                                 {"audio: started RoarClip", "audio: started BossMusic", "audio: started DyingClip",
                                  "Save file saved to the drive", "scene 13 loaded", "audio: started ThudClip",
                                  "audio: stopped BossMusic", "audio: stopped ThudClip", "Save file saved to the drive",
                                  "achievement reported: achievement_world_1 at 100%", "scene 5 loaded"}},
                      ScriptCase{"boss-2.txt",
                                 24,
                                 2200,
                                 "MossIntro",
                                 {"audio: started RoarClip", "audio: started BossMusic", "timeline: stopped MossIntro",
                                  "audio: started DyingClip", "scene 24 loaded", "audio: started ShootClip",
                                  "audio: started CrankClip", "audio: started ThudClip", "audio: started CrankClip",
                                  "audio: started ThudClip", "audio: stopped BossMusic", "Save file saved to the drive",
                                  "achievement reported: achievement_world_2 at 100%", "scene 5 loaded"}},
                      ScriptCase{
                          "boss-3.txt",
                          35,
                          2300,
                          "OwlIntro",
                          {"audio: started RoarClip", "audio: started BossMusic", "timeline: stopped OwlIntro",
                           "particles: played on 'Feathers'", "audio: started ScreamClip", "audio: started DyingClip",
                           "scene 35 loaded", "particles: played on 'FallingRocks'", "timeline: started Ending",
                           "audio: stopped BossMusic", "Save file saved to the drive",
                           "achievement reported: achievement_world_3 at 100%", "scene 5 loaded"}}),
    [](const auto& info) {
        // Index 5 is the digit in names such as boss-1.txt. A script added for another world needs
        // its own branch here, as any other character gives WorldThree and test names must not
        // repeat.
        const char world = info.param.script[5];
        return std::string(world == '1' ? "WorldOne" : world == '2' ? "WorldTwo" : "WorldThree");
    });

}  // namespace

namespace {

TEST(CutSceneScript, TheStoryPlaysOnEntryIsSkippedAndTheLevelIsLeft) {
    auto run = PlayBundledScript("cutscene.txt", 900);
    EXPECT_EQ(run->status, 0);
    const std::string log = run->Log();
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("warning: No entry point"), std::string::npos) << log;
    // The bracketed numbers are part of the text searched for, so a change that shifts the start
    // or the skip in the log fails here even if the order stays right.
    const std::size_t started = log.find("[263] timeline: started LevelStory on 'CutScene'");
    const std::size_t skipped = log.find("[400] timeline: stopped LevelStory on 'CutScene'");
    ASSERT_NE(started, std::string::npos) << log;
    ASSERT_NE(skipped, std::string::npos) << log;
    // Searching from the skip onwards proves that the level was left after it; a load of scene 5
    // before that point does not count.
    EXPECT_NE(log.find("scene 5 loaded", skipped), std::string::npos);
    // The cutscene object belongs to the level, so it must be gone once scene 5 has replaced it.
    EXPECT_EQ(run->Engine().FindObjectByName("CutScene"), nullptr);
    ResetProgress();
    auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    // Skipping the story still records the level as finished, with no death.
    EXPECT_EQ(saved->levelData, std::vector<int>{8});
    EXPECT_EQ(saved->deathData, 0);
}

}  // namespace
