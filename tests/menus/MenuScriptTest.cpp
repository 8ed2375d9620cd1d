/*
 * Plays whole runs of the game through Runner, with a script for input and a scratch directory for
 * the saved data, and then checks what was logged, stored and shown. Progress lives in static
 * fields of LevelSystem that outlast a runner, so ResetProgress is called between runs to make
 * sure that later values come from disk. One test follows the choices made in a long scripted run
 * into the next run, and the other starts from a save it writes itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

// Clears the static progress as a fresh process would find it. Without it a second run in the same
// test could show values left in memory and hide a save that was never read.
void ResetProgress() {
    LevelSystem::levels.clear();
    LevelSystem::gems.clear();
    LevelSystem::deaths = 0;
    LevelSystem::bestTime = 0;
    LevelSystem::setLanguageID = -1;
}

class MenuScript : public testing::Test {
protected:
    void SetUp() override {
        ResetProgress();
        dataDir = testing_support::ScratchRoot() / "MenuScript";
        // A directory left by an interrupted earlier run would otherwise supply old saves and
        // preferences.
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        // This removes the shared root only when it is empty, since remove does not delete a
        // directory that has content. The error code overload keeps such a refusal from throwing.
        std::filesystem::remove(testing_support::ScratchRoot(), ec);
    }

    RunnerOptions Options(const std::string& script, long frames) const {
        RunnerOptions o;
        o.content = PLATFORMER_CONTENT_DIR "/scenes";
        // With an empty script name the option keeps its default, and the run goes on without
        // scripted input.
        if (!script.empty()) o.script = PLATFORMER_CONTENT_DIR "/scripts/" + script;
        o.dataDir = dataDir.string();
        o.frames = frames;
        return o;
    }

    std::string ReadFile(const std::string& name) const {
        // A file that cannot be opened yields an empty string, which the JSON parser then rejects
        // with an exception.
        std::ifstream in(dataDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dataDir;
};

TEST_F(MenuScript, PlaysTitleSettingsLanguageLevelsPauseAndRecordsThenTheNextRunKeepsTheChoices) {
    {
        // The runner lives in its own block, so it is destroyed before the save is read back and
        // before the next run begins.
        std::ostringstream out;
        Runner runner(Options("menus.txt", 3000), out);
        std::string error;
        ASSERT_TRUE(runner.Prepare(error)) << error;
        EXPECT_EQ(runner.Run(), 0) << out.str();
        const std::string log = out.str();
        EXPECT_EQ(log.find("error:"), std::string::npos) << log;
        EXPECT_EQ(log.find("no active object"), std::string::npos) << log;
        EXPECT_NE(log.find("runner: the game quit after"), std::string::npos) << log;
        for (const char* line : {"scene 3 loaded", "scene 4 loaded", "scene 5 loaded", "scene 0 loaded"})
            EXPECT_NE(log.find(line), std::string::npos) << line;
        EXPECT_EQ(runner.GetEngine().System<engine::Localization>().SelectedLocaleIndex(), 1);
    }

    // The save file, read back through the game's own loader.
    {
        // The order counts: progress is cleared, then an engine is built on the same data
        // directory, and then LoadGame, which takes no path, is called.
        ResetProgress();
        engine::Engine::Settings settings;
        settings.persistentDataPath = dataDir.string();
        engine::Engine reader(settings);
        const auto saved = SaveSystem::LoadGame();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->levelData, std::vector<int>{4});
        EXPECT_EQ(saved->gemData, std::vector<int>{4});
        EXPECT_EQ(saved->deathData, 1);
        EXPECT_EQ(saved->setLanguageID, 1);
    }

    // The preferences file: readable JSON holding the stored switches.
    const auto prefs = nlohmann::json::parse(ReadFile("preferences.json"));
    // The entry is itself JSON text stored as a string, so it is compared character by character,
    // including the order of its members.
    EXPECT_EQ(prefs.at("Settings").get<std::string>(),
              R"({"isMusicEnabled":false,"isSoundEnabled":true,"musicVolume":0.8})");

    // The next run of the game, on an English device: music off and Hungarian from the start.
    ResetProgress();
    std::ostringstream out;
    Runner next(Options("", 100), out);
    std::string error;
    ASSERT_TRUE(next.Prepare(error)) << error;
    next.Run();
    engine::Engine& e = next.GetEngine();
    EXPECT_EQ(e.ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(e.System<engine::Localization>().SelectedLocaleIndex(), 1);
    engine::GameObject* prompt = e.FindObjectByName("TapToStart");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "Érintsd meg a kezdéshez");
    AudioManager* music = AudioManager::instance.get();
    ASSERT_NE(music, nullptr);
    for (const Sound& s : music->sounds)
        if (s.isMusic) {
            EXPECT_EQ(s.source->Volume(), 0.0f) << s.name;
        }
}

TEST_F(MenuScript, TheWorldSelectionShowsLocksAndTheHardModeLabelFromTheSave) {
    // A save with all ten gems of world 1 and its boss level done, from an earlier run.
    {
        engine::Engine::Settings settings;
        settings.persistentDataPath = dataDir.string();
        std::filesystem::create_directories(dataDir);
        engine::Engine writer(settings);
        // Levels 4 to 13 are the ten of world 1. The last of them, 13, is the one that opens world
        // 2.
        for (int level = 4; level <= 13; ++level) {
            LevelSystem::levels.push_back(level);
            LevelSystem::gems.push_back(level);
        }
        SaveSystem::SaveGame();
    }
    ResetProgress();
    std::ostringstream out;
    const std::string script = (dataDir / "world-select.txt").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the runner opens it.
    std::ofstream(script) << "90 load 2\n";
    RunnerOptions options = Options("", 95);
    // Set directly, because Options would look for the name among the bundled scripts. The load is
    // scheduled at 90 and the run has 95 frames, which leaves a few for the selection screen to
    // start.
    options.script = script;
    Runner runner(options, out);
    std::string error;
    ASSERT_TRUE(runner.Prepare(error)) << error;
    runner.Run();
    engine::Engine& e = runner.GetEngine();
    ASSERT_EQ(e.ActiveSceneBuildIndex(), 2) << out.str();
    // Progress was cleared after saving, so ten gems here show that the run loaded the file.
    EXPECT_EQ(LevelSystem::gems.size(), 10u) << out.str();
    // An object that is switched off is not found by name, so a null result counts as inactive.
    const auto active = [&](const char* name) { return e.FindObjectByName(name) != nullptr; };
    EXPECT_TRUE(active("HardMode1"));
    EXPECT_FALSE(active("HardMode2"));
    EXPECT_FALSE(active("HardMode3"));
    const auto touchable = [&](const char* name) {
        return e.FindObjectByName(name)->GetComponent<engine::Button>()->IsUsable();
    };
    EXPECT_TRUE(touchable("World1Button"));
    EXPECT_TRUE(touchable("World2Button")) << "level 13 is done";
    EXPECT_FALSE(touchable("World3Button"));
}

}  // namespace
