/*
 * Runs generated scripts that enter a level, give input on its first frame, die on the spikes and
 * give input again on the first frame after the reload. The cases differ only in the first input;
 * the clicks on the way in and the death are shared. Script and expected log are tied to the same
 * frame numbers, so a change to the length of a fade or of the death animation means adjusting
 * both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/EngineFixture.h"
#include "progress/LevelSystem.h"
#include "runner/Runner.h"

namespace {

// The demo's way into the level, then input on the level's first frames and on the
// first frames after the reload that follows a death.
TEST(InputTiming, InputOnTheFirstFrameOfTheLevelAndOfItsReloadReachesAStartedPlayer) {
    // The level is loaded on frame 380, so 381 is the first frame on which input can meet it.
    const struct {
        const char* what;
        const char* lines;
    } cases[] = {
        {"dash action", "381 action Player Dash\n"},
        {"jump action", "381 action Player Jump\n"},
        {"on-screen buttons",
         "381 press JumpButton\n381 press DashButton\n381 press RightButton\n382 release RightButton\n"},
        {"calls", "381 call Player Dash true\n381 call Player Jump true\n"},
    };
    const auto root = testing_support::ScratchRoot() / "InputTiming";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The data folder lies under this root, so clearing it keeps one case's save from changing
        // the start of the next.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        LevelSystem::deaths = 0;
        // The case's lines go between frames 320 and 420 because a script's frames must not go
        // backwards. The stream is a temporary, closed at the end of its statement, so the file is
        // complete before the runner reads it.
        const std::string script = (root / "script.txt").string();
        // 420: into the spikes; the level reloads at the end of frame 573 (death animation, then the fade).
        std::ofstream(script) << "90 click TitleButton\n140 click PlayButton\n230 click World1Button\n"
                              << "320 click Level1Button\n"
                              << c.lines << "420 press RightButton\n574 action Player Dash\n"
                              << "574 action Player Jump\n";
        RunnerOptions options;
        options.content = PLATFORMER_CONTENT_DIR "/scenes";
        options.script = script;
        options.dataDir = (root / "data").string();
        // Leaves 26 frames after the input on frame 574 for its effects to show.
        options.frames = 600;
        std::ostringstream out;
        Runner runner(options, out);
        std::string error;
        ASSERT_TRUE(runner.Prepare(error)) << error;
        EXPECT_EQ(runner.Run(), 0);
        const std::string log = out.str();
        EXPECT_NE(log.find("[380] runner: scene 4 loaded"), std::string::npos) << log;
        // The reload on frame 573 makes 574 the first frame of the new level; a shift here would
        // leave the last two script lines testing another moment.
        EXPECT_NE(log.find("[573] runner: scene 4 loaded"), std::string::npos) << log;
        EXPECT_EQ(log.find("error:"), std::string::npos) << log;
        EXPECT_EQ(log.find("no active object"), std::string::npos) << log;
        // The count is static and was set to 0 for this case, so 1 means the spikes counted once
        // and the input after the reload caused no further death.
        EXPECT_EQ(LevelSystem::deaths, 1);
    }
    // With an error code the removal does not throw, so a failed clean-up does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
