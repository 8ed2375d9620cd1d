#include "runner/Expectation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "progress/LevelSystem.h"

namespace {

std::string Found(long wanted, long found, const char* what) {
    if (wanted == found) return {};
    return "found " + std::to_string(found) + ' ' + what;
}

}  // namespace

std::string FailedExpectation(const InputEvent& expect, const engine::Engine& engine,
                              const std::vector<std::string>& log) {
    using Check = InputEvent::Check;
    switch (expect.check) {
        case Check::Scene: return Found(expect.number, engine.ActiveSceneBuildIndex(), "as the active scene");
        case Check::Levels:
            return Found(expect.number, static_cast<long>(LevelSystem::levels.size()), "completed levels");
        case Check::Gems: return Found(expect.number, static_cast<long>(LevelSystem::gems.size()), "gems");
        case Check::Deaths: return Found(expect.number, LevelSystem::deaths, "deaths");
        case Check::Log: {
            const bool seen = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
                return line.find(expect.text) != std::string::npos;
            });
            if (seen) return {};
            return "no log line so far contains \"" + expect.text + '"';
        }
    }
    return {};
}
