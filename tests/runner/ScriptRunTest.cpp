/*
 * Runs the Runner over a tiny scene set written to a scratch folder and judges it by its exit
 * status and printed text. Play writes the script, builds a Runner on the fixture's folders and
 * runs it, leaving the output for Out. Tests about a refused start build their own Runner, because
 * Play treats a failed Prepare as a test failure. Progress lives in LevelSystem's static members,
 * which outlast a Runner, so the fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/EngineFixture.h"
#include "progress/LevelSystem.h"
#include "runner/Runner.h"

namespace {

// Plays a small scene set (empty scenes 0 and 3) with the given script, as the runner's
// command line would, and keeps what it printed.
class ScriptRun : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests do not share files, and is emptied
    // first in case an earlier run left something behind.
    ScriptRun() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = testing_support::ScratchRoot() / (std::string("ScriptRun.") + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        Write("scenes/start.scene.json", R"({"buildIndex": 0, "objects": []})");
        // Marker exists only in scene 3, so a script has to load that scene before it can act on
        // or trace it.
        Write("scenes/other.scene.json", R"({"buildIndex": 3, "objects": [
            {"name": "Marker", "position": [2, 3], "components": [{"type": "PlayerInput"}]}]})");
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
    }
    // The error_code overloads keep a failed clean-up from throwing out of the destructor. The
    // scratch root itself is removed only when empty, so folders of other tests still in it
    // survive.
    ~ScriptRun() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        std::filesystem::remove(testing_support::ScratchRoot(), ec);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }

    // Exit status of the run; its output in out_.
    int Play(const std::string& script, long frames = 60, RunnerOptions options = {}) {
        // The paths and the frame count are set here and replace whatever the caller put in
        // options; other members, such as keepGoing and traces, pass through.
        Write("script.txt", script);
        options.content = (root_ / "scenes").string();
        options.script = (root_ / "script.txt").string();
        options.dataDir = (root_ / "data").string();
        options.frames = frames;
        // Drops the text of an earlier Play in the same test, so Out shows the latest run only.
        out_.str("");
        Runner runner(options, out_);
        std::string error;
        if (!runner.Prepare(error)) {
            ADD_FAILURE() << error;
            // Differs from the 0 and 1 the tests expect of a run, so a failed start cannot pass
            // for either.
            return -1;
        }
        return runner.Run();
    }
    std::string Out() const { return out_.str(); }

    std::filesystem::path root_;
    std::ostringstream out_;
};

// Lines of one frame run in script order, but a load takes effect only after its frame: the check
// after "5 load 3" still sees scene 0, and frame 6 sees scene 3. The load of 9 fails and leaves
// scene 3 active. The status is 1 because of the early log check, and the failed load's error line
// would be enough too.
TEST_F(ScriptRun, LoadTakesEffectAfterItsFrameAndChecksThatHoldPass) {
    EXPECT_EQ(Play("5 expect scene 0\n"
                   "5 load 3\n"
                   "5 expect scene 0\n"
                   "6 expect scene 3\n"
                   "7 expect log Scene 9 is not\n"  // not yet: the load of 9 comes later
                   "7 load 9\n"
                   "8 expect log Scene 9 is not in the build\n"
                   "8 expect scene 3\n"),
              1);
    const std::string out = Out();
    EXPECT_NE(out.find("[5] runner: scene 3 loaded"), std::string::npos) << out;
    // Only the early log check failed, naming its line, the line itself and what it found.
    EXPECT_NE(out.find("[7] runner: check failed: script line 5 (7 expect log Scene 9 is not): "
                       "no log line so far contains \"Scene 9 is not\""),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("check failed: script line 1 "), std::string::npos) << out;
    EXPECT_EQ(out.find("check failed: script line 7 "), std::string::npos) << out;
    EXPECT_EQ(out.find("check failed: script line 8 "), std::string::npos) << out;
}

// The store is filled once and read by every run below, so this also relies on a Runner leaving
// LevelSystem's values as it finds them. Two levels, one gem and three deaths give three different
// counts, so a mix-up between them would show.
TEST_F(ScriptRun, CountsComeFromTheProgressStore) {
    LevelSystem::levels = {4, 7};
    LevelSystem::gems = {4};
    LevelSystem::deaths = 3;
    EXPECT_EQ(Play("2 expect levels 2\n2 expect gems 1\n2 expect deaths 3\n"), 0) << Out();
    EXPECT_EQ(Out().find("check failed"), std::string::npos) << Out();

    // Each check is off by some amount on purpose; its message must give the script line, its text
    // and the value found.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"2 expect levels 1\n", "check failed: script line 1 (2 expect levels 1): found 2 completed levels"},
        {"2 expect gems 0\n", "check failed: script line 1 (2 expect gems 0): found 1 gems"},
        {"3 expect deaths 4\n", "check failed: script line 1 (3 expect deaths 4): found 3 deaths"},
        {"3 expect scene 3\n", "check failed: script line 1 (3 expect scene 3): found 0 as the active scene"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), 1) << c.script;
        EXPECT_NE(Out().find(c.message), std::string::npos) << Out();
    }
}

// The run stops at frame 50, so the check for frame 10 is made and passes, while the one for frame
// 90 is reported as failed at the end instead of being dropped silently.
TEST_F(ScriptRun, AnExpectLineTheRunNeverReachesFails) {
    EXPECT_EQ(Play("10 expect scene 0\n90 expect scene 0\n", 50), 1);
    EXPECT_NE(Out().find("check failed: script line 2 (90 expect scene 0): the run ended at frame 50 before it"),
              std::string::npos)
        << Out();
    EXPECT_EQ(Out().find("script line 1 "), std::string::npos) << Out();
}

// The scenes are valid here, so the refusal can come only from the script path, and the whole
// message is compared.
TEST_F(ScriptRun, AFolderGivenAsTheScriptIsRefused) {
    std::filesystem::create_directories(root_ / "folder");
    RunnerOptions options;
    options.content = (root_ / "scenes").string();
    options.script = (root_ / "folder").string();
    options.dataDir = (root_ / "data").string();
    Runner runner(options, out_);
    std::string error;
    EXPECT_FALSE(runner.Prepare(error));
    EXPECT_EQ(error, "cannot read the input script: " + options.script + " is not a regular file");
}

// Only scene 3 is left. Prepare has already written the error to the output, so it returns false
// with an empty string; a caller that prints the string would otherwise repeat the line.
TEST_F(ScriptRun, ASceneSetWithoutSceneZeroIsRefusedWithOneErrorLine) {
    std::filesystem::remove(root_ / "scenes/start.scene.json");
    RunnerOptions options;
    options.content = (root_ / "scenes").string();
    options.dataDir = (root_ / "data").string();
    Runner runner(options, out_);
    std::string error;
    EXPECT_FALSE(runner.Prepare(error));
    EXPECT_TRUE(error.empty()) << "printed twice: " << error;
    EXPECT_EQ(Out(), "[0] error: " + options.content + ": has no start-up scene: no scene file names build index 0\n");
}

// Each script causes exactly one error line and no failed check, so the status of 1 comes from the
// error alone. With keepGoing the same script ends with 0, yet the summary still counts the error.
TEST_F(ScriptRun, ErrorLinesDuringPlayFailTheRunUnlessToldToKeepGoing) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"5 click Nobody\n", "[5] error: script line 1 (5 click Nobody): no active object 'Nobody'\n"},
        {"4 load 3\n6 action Marker Jmp\n",
         "[6] error: script line 2 (6 action Marker Jmp): no behaviour on 'Marker' takes the input action 'Jmp' "
         "(an entry point OnJmp)\n"},
        {"4 load 8\n", "[4] error: Scene 8 is not in the build\n"},
    };
    // The second script loads scene 3 at frame 4 so that Marker is there at frame 6; the error is
    // then about the action Jmp, looked up as OnJmp, not about a missing object.
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), 1) << c.script;
        EXPECT_NE(Out().find(c.error), std::string::npos) << Out();
        EXPECT_NE(Out().find("0 failed checks, 1 error lines\n"), std::string::npos) << Out();
        RunnerOptions keepGoing;
        keepGoing.keepGoing = true;
        EXPECT_EQ(Play(c.script, 60, keepGoing), 0) << c.script;
        EXPECT_NE(Out().find("1 error lines (kept going)"), std::string::npos) << Out();
    }
}

// With a step of 2 over 6 frames, traces fall on frames 2, 4 and 6. At frame 2 scene 0 is active
// and has no Marker; the load at frame 3 brings it in at (2, 3), where the next two traces find
// it.
TEST_F(ScriptRun, TracesANamedObjectEveryNFramesAndSaysOnceWhenItIsAbsent) {
    RunnerOptions options;
    options.traces = {{"Marker", 2}};
    EXPECT_EQ(Play("3 load 3\n", 6, options), 0) << Out();
    const std::string out = Out();
    // One unbroken string, so it also proves that nothing else is printed between these lines. The
    // scene's name, other, comes from its file name.
    EXPECT_NE(out.find("[2] runner: trace: no active object 'Marker'\n[3] runner: scene 3 loaded: other\n"
                       "[4] runner: trace: 'Marker' at (2, 3)\n[6] runner: trace: 'Marker' at (2, 3)\n"),
              std::string::npos)
        << out;
    // Frame 5 is not a multiple of 2, so it must print no trace although Marker is present.
    EXPECT_EQ(out.find("[5] runner: trace"), std::string::npos) << out;
    EXPECT_NE(out.find("[6] runner: summary: 6 frames, ended in scene 3 (other); 0 levels completed, 0 gems, "
                       "0 deaths; last save none made; 0 failed checks, 0 error lines\n"),
              std::string::npos)
        << out;
}

}  // namespace
