#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/Bird.h"
#include "fixtures/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

void ResetProgress() {
    LevelSystem::levels.clear();
    LevelSystem::gems.clear();
    LevelSystem::deaths = 0;
    LevelSystem::setLanguageID = -1;
}

// The bundled script plays the small enemies' level past the bird, the arrow, the
// water spout and the two bats to its exit, without a death.
TEST(EnemiesLevelRun, TheScriptPlaysTheLevelToItsExit) {
    ResetProgress();
    RunnerOptions options;
    options.content = PLATFORMER_CONTENT_DIR "/scenes";
    options.script = PLATFORMER_CONTENT_DIR "/scripts/enemies.txt";
    options.dataDir = (testing_support::ScratchRoot() / "EnemiesLevelRun").string();
    options.frames = 1035;
    std::filesystem::remove_all(options.dataDir);
    std::ostringstream out;
    Runner runner(options, out);
    std::string error;
    ASSERT_TRUE(runner.Prepare(error)) << error;
    EXPECT_EQ(runner.Run(), 0);
    const std::string log = out.str();
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("no active object"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be found"), std::string::npos) << "the level's own sound service serves it\n" << log;
    const auto level = log.find("runner: scene 7 loaded");
    ASSERT_NE(level, std::string::npos) << log;
    EXPECT_NE(log.find("runner: scene 5 loaded", level), std::string::npos) << "it left through the exit\n" << log;
    EXPECT_EQ(log.find("runner: scene 7 loaded", level + 1), std::string::npos) << "no death reloaded it\n" << log;

    // What the save file holds, read back through the game's own loader.
    ResetProgress();
    auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelData, std::vector<int>{7});
    EXPECT_EQ(saved->gemData, std::vector<int>{7});
    EXPECT_EQ(saved->deathData, 0);
    ResetProgress();

    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    std::filesystem::remove(testing_support::ScratchRoot(), ec);
}

// Where the bird is once the player has sent it off, in a run with that seed.
engine::Vec3 BirdAfterTakeOff(std::optional<std::uint32_t> seed) {
    ResetProgress();
    RunnerOptions options;
    options.content = PLATFORMER_CONTENT_DIR "/scenes";
    options.script = PLATFORMER_CONTENT_DIR "/scripts/enemies.txt";
    options.dataDir = (testing_support::ScratchRoot() / "EnemiesLevelSeed").string();
    options.frames = 435;  // still in the level
    options.seed = seed;
    std::ostringstream out;
    Runner runner(options, out);
    std::string error;
    EXPECT_TRUE(runner.Prepare(error)) << error;
    runner.Run();
    const Bird* bird = runner.GetEngine().FindObjectOfType<Bird>();
    EXPECT_TRUE(bird && bird->IsFlying());
    const engine::Vec3 at = bird ? bird->gameObject().Position() : engine::Vec3{};
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
    std::filesystem::remove(testing_support::ScratchRoot(), ec);
    ResetProgress();
    return at;
}

TEST(EnemiesLevelRun, TheRunnersSeedDecidesTheBirdsFlight) {
    const engine::Vec3 fixed = BirdAfterTakeOff(std::nullopt);
    EXPECT_EQ(BirdAfterTakeOff(std::nullopt), fixed);
    EXPECT_EQ(BirdAfterTakeOff(1), fixed) << "the default seed is the engine's";
    EXPECT_EQ(BirdAfterTakeOff(1234), BirdAfterTakeOff(1234));
    EXPECT_NE(BirdAfterTakeOff(1234), fixed);
}

}  // namespace
