#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "fixtures/EngineFixture.h"
#include "player/Player.h"
#include "progress/LevelSystem.h"
#include "runner/Runner.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define RANDOM_PLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define RANDOM_PLAY_SANITIZED 1
#endif
#endif
#ifdef RANDOM_PLAY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr int kLevel = 4;
constexpr int kSeeds = 64;
constexpr long kFrames = 4000;
constexpr long kLoad = 90;  // scene 0 has opened scene 1 and read the save by then

// Seeded input: into the level, then presses and releases of the on-screen buttons, input
// actions and calls of the player's entry points, in the runner's script format. OnBack
// (quits) and EnterPortal (leaves the level) are left out: they end what is tried here.
std::string RandomScript(std::uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    const char* const buttons[] = {"LeftButton", "RightButton", "JumpButton", "DashButton"};
    const char* const verbs[] = {"press", "release", "click"};
    const char* const moves[] = {"-1", "-0.5", "0", "0.5", "1"};
    const char* const held[] = {"MoveLeft", "MoveRight", "Jump", "Dash", "CutsceneMode"};
    const char* const events[] = {"Alive", "DestroyGameobject", "PickedUpGem"};
    std::ostringstream script;
    script << kLoad << " load " << kLevel << "\n";
    // From the level's first frame on.
    for (long frame = kLoad + 1; frame < kFrames; ++frame) {
        if (pick(6) != 0) continue;
        script << frame << ' ';
        const unsigned kind = pick(100);
        if (kind < 40)
            script << verbs[pick(3)] << ' ' << buttons[pick(4)];
        else if (kind < 50)
            script << "action Player Move " << moves[pick(5)];
        else if (kind < 65)
            script << "action Player " << (pick(2) ? "Jump" : "Dash");
        else if (kind < 95)
            script << "call Player " << held[pick(5)] << (pick(2) ? " true" : " false");
        else
            script << "call Player " << events[pick(3)];
        script << '\n';
    }
    return script.str();
}

// What a crash prints before the process goes: the seed and the script that led there.
std::string report;

void PrintReport() {
    if (!report.empty()) [[maybe_unused]]
        auto written = ::write(2, report.data(), report.size());
}

#ifndef RANDOM_PLAY_SANITIZED
extern "C" void OnFatalSignal(int signal) {
    PrintReport();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void ReportCrashes() {
#ifdef RANDOM_PLAY_SANITIZED
    __sanitizer_set_death_callback(PrintReport);
#else
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, OnFatalSignal);
#endif
}

class RandomPlay : public testing::TestWithParam<std::uint32_t> {};

// Random play on the demo level: no crash, no sanitizer report, no exception, and the
// player never leaves the level.
TEST_P(RandomPlay, OnTheDemoLevelNeverCrashesNorLosesThePlayer) {
    const std::uint32_t seed = GetParam();
    const std::string text = RandomScript(seed);
    const auto folder = testing_support::ScratchRoot() / ("RandomPlay-" + std::to_string(seed));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string scriptFile = (folder / "random.txt").string();
    std::ofstream(scriptFile) << text;
    report = "\nrandom play failed with seed " + std::to_string(seed) + "; its script (" + scriptFile + "):\n" + text;
    ReportCrashes();

    LevelSystem::deaths = 0;
    RunnerOptions options;
    options.content = PLATFORMER_CONTENT_DIR "/scenes";
    options.script = scriptFile;
    options.dataDir = (folder / "data").string();
    options.frames = kFrames;
    // Random lines touch buttons that cut-scene mode has hidden and name the player while it
    // is gone: the runner's errors for those are the script's fault, not the game's.
    options.keepGoing = true;
    std::ostringstream out;
    Runner runner(options, out);
    std::string error;
    ASSERT_TRUE(runner.Prepare(error)) << error;
    EXPECT_EQ(runner.Run(), 0) << out.str();
    const std::string log = out.str();
    EXPECT_EQ(log.find("Exception in"), std::string::npos) << log << report;
    EXPECT_NE(log.find("scene 4 loaded"), std::string::npos) << log;

    // A player that reached the exit has left for the next scene, which is as good.
    engine::Engine& engine = runner.GetEngine();
    Player* player = engine.ActiveSceneBuildIndex() == kLevel ? engine.FindObjectOfType<Player>() : nullptr;
    if (player) {
        const engine::Vec3 p = player->gameObject().Position();
        // Inside the walls, above the floor and below the ceiling.
        EXPECT_TRUE(p.x > -11 && p.x < 51 && p.y > 0 && p.y < 15.5f) << "(" << p.x << ", " << p.y << ")" << report;
    }
    report.clear();
    LevelSystem::deaths = 0;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, testing::Range<std::uint32_t>(1, kSeeds + 1));

}  // namespace
