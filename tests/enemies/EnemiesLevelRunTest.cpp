#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/Bird.h"
#include "fixtures/BundledScript.h"
#include "platform/core/GameObject.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

using testing_support::PlayBundledScript;
using testing_support::ResetProgress;

// The bundled script plays the small enemies' level past the bird, the arrow, the
// water spout and the two bats to its exit, without a death.
TEST(EnemiesLevelRun, TheScriptPlaysTheLevelToItsExit) {
    auto run = PlayBundledScript("enemies.txt", 1035);
    EXPECT_EQ(run->status, 0);
    const std::string log = run->Log();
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
}

// Where the bird is once the player has sent it off, in a run with that seed.
engine::Vec3 BirdAfterTakeOff(std::optional<std::uint32_t> seed) {
    auto run = PlayBundledScript("enemies.txt", 435, seed);  // still in the level
    const Bird* bird = run->Engine().FindObjectOfType<Bird>();
    EXPECT_TRUE(bird && bird->IsFlying());
    const engine::Vec3 at = bird ? bird->gameObject().Position() : engine::Vec3{};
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
