/*
 * Runs the start-up sequence frame by frame: scene 0 holds a LoadingScreen that waits, after which
 * the save is read and scene 1 opens. A log sink notes the frame of each read, and scene 1's
 * builder copies the progress store as it finds it, so the tests can compare order, frames and
 * values. A test writes a save if it needs one, registers scene 0, opens it and steps frames. The
 * progress store is static and outlives a test, so the fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "flow/LoadingScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"

namespace {

// What scene 1 found in the progress store when its objects were created.
struct Seen {
    unsigned long frame;
    std::vector<std::int32_t> levels;
    std::vector<std::int32_t> gems;
    std::int32_t deaths;
    std::int32_t language;
};

class LoadingScreenTest : public testing_support::EngineFixture {
protected:
    LoadingScreenTest() {
        ResetStore();
        engine().GetLog().SetSink([this](const engine::Log::Line& line) {
            // Matches the log text word for word, so a change of that message leaves `saveReadAt`
            // empty and fails the tests.
            if (line.text == "Save file loaded from the drive") saveReadAt.push_back(engine().FrameCount());
        });
        engine().RegisterScene(1, [this](engine::Engine& e) {
            // These are copies taken while scene 1 is being built; a save read later in the same
            // frame would not show in them.
            sceneOne.push_back({e.FrameCount(), LevelSystem::levels, LevelSystem::gems, LevelSystem::deaths,
                                LevelSystem::setLanguageID});
            e.CreateObject("Title");
        });
    }
    ~LoadingScreenTest() override { ResetStore(); }

    static void ResetStore() {
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
        LevelSystem::bestTime = 0;
        LevelSystem::setLanguageID = -1;
        LevelSystem::isLoginSkipped = false;
    }

    // Writes a save with these values and puts the store back to its defaults.
    void WriteSave(std::vector<std::int32_t> levels, std::int32_t deaths, std::int32_t language) {
        LevelSystem::levels = std::move(levels);
        // `levels` must not be empty, since front() is read; {4, 5, 6} gives gems {4}.
        LevelSystem::gems = {LevelSystem::levels.front()};
        LevelSystem::deaths = deaths;
        LevelSystem::setLanguageID = language;
        SaveSystem::SaveGame();
        // With the store cleared after writing, the saved values can reach scene 1 only by way of
        // the file.
        ResetStore();
    }

    void UseStartUpScene(int loadingSeconds) {
        engine().RegisterScene(0, [loadingSeconds](engine::Engine& e) {
            e.CreateObject("Loading").AddComponent<LoadingScreen>().loadingSeconds = loadingSeconds;
        });
    }

    std::vector<Seen> sceneOne;
    std::vector<unsigned long> saveReadAt;
};

// A wait and the frame it must end in: 1 + 60 × seconds, as 3 gives 181, but no earlier than frame
// 2, so 0 and -3 both give 2.
struct WaitCase {
    int loadingSeconds;
    unsigned long sceneOneFrame;  // the start-up scene starts in frame 1
};

class StartUpWait : public LoadingScreenTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(StartUpWait, OpensSceneOneAndReadsTheSaveInTheSameFrameBeforeSceneOneIsCreated) {
    const WaitCase& c = GetParam();
    WriteSave({4, 5, 6}, 12, 2);
    UseStartUpScene(c.loadingSeconds);
    engine().LoadSceneNow(0);
    // Stops one frame short: for a one-second wait 60 frames pass with scene 0 still open and
    // nothing read.
    Frames(static_cast<int>(c.sceneOneFrame) - 1);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 0);
    EXPECT_TRUE(saveReadAt.empty());
    EXPECT_TRUE(LevelSystem::levels.empty());
    Frames(1);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 1);
    ASSERT_EQ(sceneOne.size(), 1u);
    EXPECT_EQ(sceneOne[0].frame, c.sceneOneFrame);
    EXPECT_EQ(saveReadAt, std::vector<unsigned long>{c.sceneOneFrame});
    EXPECT_EQ(sceneOne[0].levels, (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(sceneOne[0].gems, std::vector<std::int32_t>{4});
    EXPECT_EQ(sceneOne[0].deaths, 12);
    EXPECT_EQ(sceneOne[0].language, 2);
    Frames(300);
    EXPECT_EQ(sceneOne.size(), 1u) << "the start-up sequence runs once";
}

INSTANTIATE_TEST_SUITE_P(LoadingScreenTest, StartUpWait,
                         testing::Values(WaitCase{0, 2}, WaitCase{-3, 2}, WaitCase{1, 61}, WaitCase{3, 181}),
                         [](const auto& info) {
                             // gtest allows no minus sign in a test name, so -3 becomes
                             // Minus3Seconds.
                             const int s = info.param.loadingSeconds;
                             return (s < 0 ? "Minus" + std::to_string(-s) : std::to_string(s)) + "Seconds";
                         });

TEST_F(LoadingScreenTest, TheWaitCountsScaledTime) {
    UseStartUpScene(1);
    engine().LoadSceneNow(0);
    Frames(30);
    engine().SetTimeScale(0);
    Frames(600);
    EXPECT_TRUE(sceneOne.empty());
    engine().SetTimeScale(1);
    // 30 frames before the pause and 30 after it make 60, one short of the 61 a one-second wait
    // needs; the 600 paused frames count for nothing.
    Frames(30);
    EXPECT_TRUE(sceneOne.empty());
    Frames(1);
    EXPECT_EQ(sceneOne.size(), 1u);
}

TEST_F(LoadingScreenTest, WithoutASaveFileSceneOneStartsWithTheDefaults) {
    UseStartUpScene(0);
    engine().LoadSceneNow(0);
    Frames(2);
    ASSERT_EQ(sceneOne.size(), 1u);
    EXPECT_TRUE(sceneOne[0].levels.empty());
    EXPECT_TRUE(sceneOne[0].gems.empty());
    EXPECT_EQ(sceneOne[0].deaths, 0);
    EXPECT_EQ(sceneOne[0].language, -1);
    bool warned = false;
    for (const auto& line : engine().GetLog().Lines())
        warned =
            warned || (line.level == engine::Log::Level::Warning && line.text.starts_with("Save file not found in "));
    EXPECT_TRUE(warned);
}

TEST_F(LoadingScreenTest, EachReturnToTheStartUpSceneReadsTheSaveAgain) {
    WriteSave({4}, 1, 0);
    UseStartUpScene(0);
    engine().LoadSceneNow(0);
    Frames(2);
    ASSERT_EQ(sceneOne.size(), 1u);
    EXPECT_EQ(sceneOne[0].deaths, 1);

    WriteSave({4, 5}, 9, 1);  // another run wrote the file meanwhile; the store is back to defaults
    engine().LoadScene(0);
    // One frame more than after LoadSceneNow: LoadScene opens scene 0 as a frame ends, it starts
    // in the next, and the third opens scene 1.
    Frames(3);
    ASSERT_EQ(sceneOne.size(), 2u);
    EXPECT_EQ(sceneOne[1].levels, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(sceneOne[1].deaths, 9);
    EXPECT_EQ(saveReadAt.size(), 2u);
}

}  // namespace
