#pragma once
// An engine with its own data folder and a progress store back at its launch values.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/services/RecordingAchievements.h"
#include "progress/LevelSystem.h"

namespace testing_support {

class ProgressFixture : public EngineFixture {
protected:
    using Bytes = std::vector<std::uint8_t>;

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
        return static_cast<engine::RecordingAchievements&>(engine().GetAchievements()).reports;
    }
    std::vector<std::string> ReportedIds() {
        std::vector<std::string> ids;
        for (const auto& r : Reports()) ids.push_back(r.id);
        return ids;
    }

    std::string SavePath() const { return DataDir() + "/save.qvwm"; }
    static void Put(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(DataDir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    const engine::Log& TheLog() { return engine().GetLog(); }
};

}  // namespace testing_support
