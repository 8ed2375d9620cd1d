/*
 * Resets the progress store before a test and gives short ways to the achievement reports, the log
 * and the save path. SetUp touches only LevelSystem's statics, so a test can call it again midway
 * to imitate a new launch while files, log and reports stay.
 */
#pragma once
// An engine with its own data folder and a progress store back at its launch values.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/services/RecordingAchievements.h"
#include "progress/LevelSystem.h"

namespace testing_support {

class ProgressFixture : public EngineFixture {
protected:
    void SetUp() override {
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
        LevelSystem::bestTime = 0;
        LevelSystem::timeWorld1 = 0;
        LevelSystem::timeWorld2 = 0;
        LevelSystem::timeWorld3 = 0;
        LevelSystem::setLanguageID = -1;
        LevelSystem::isLoginSkipped = false;
    }

    std::vector<engine::RecordingAchievements::Report>& Reports() {
        // The cast is valid only while the engine's achievements service is the recording one.
        // Callers get a reference, so they can clear the reports.
        return static_cast<engine::RecordingAchievements&>(engine().GetAchievements()).reports;
    }
    std::vector<std::string> ReportedIds() {
        std::vector<std::string> ids;
        for (const auto& r : Reports()) ids.push_back(r.id);
        return ids;
    }

    std::string SavePath() const { return DataDir() + "/save.qvwm"; }
    const engine::Log& TheLog() { return engine().GetLog(); }
};

}  // namespace testing_support
