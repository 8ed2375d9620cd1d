#include "progress/LevelSystem.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/core/Engine.h"
#include "progress/GPGSIds.h"
#include "progress/LevelData.h"
#include "progress/SaveSystem.h"

void LevelSystem::AddToLevelList(int level) {
    if (IsOnTheLevelList(level)) return;
    levels.push_back(level);
}

bool LevelSystem::IsOnTheLevelList(int level) { return std::find(levels.begin(), levels.end(), level) != levels.end(); }

void LevelSystem::AddToGemsList(int level) {
    if (IsOnTheGemList(level)) return;
    gems.push_back(level);
    ReportGemMilestone(gems.size());
}

bool LevelSystem::IsOnTheGemList(int level) { return std::find(gems.begin(), gems.end(), level) != gems.end(); }

void LevelSystem::IncreaseDeathCounter() {
    // Stops at the largest count instead of overflowing into negative deaths.
    if (deaths < std::numeric_limits<std::int32_t>::max()) ++deaths;
}

bool LevelSystem::IsEveryLevelCompleted() { return levels.size() >= static_cast<std::size_t>(NUMBER_OF_LEVELS); }

bool LevelSystem::IsEveryGemCollectedInTheWorld(int world) {
    constexpr int firstLevelOfWorld[] = {4, 15, 26};
    constexpr int gemsPerWorld = NUMBER_OF_GEMS / 3;
    if (world < 1 || world > 3) return false;
    const int first = firstLevelOfWorld[world - 1];
    int count = 0;
    for (int level = first; level < first + gemsPerWorld; ++level)
        if (IsOnTheGemList(level)) ++count;
    return count == gemsPerWorld;
}

void LevelSystem::EraseData() {
    levels.clear();
    gems.clear();
}

void LevelSystem::SetDataLocally() {
    std::optional<LevelData> data = SaveSystem::LoadGame();
    if (!data) return;
    levels = std::move(data->levelData);
    gems = std::move(data->gemData);
    deaths = data->deathData;
    bestTime = data->bestTime;
    setLanguageID = data->setLanguageID;
    isLoginSkipped = data->isLoginSkipped;
}

void LevelSystem::ReportGemMilestone(std::size_t gemCount) {
    struct Milestone {
        std::size_t count;
        const char* id;
    };
    static constexpr Milestone milestones[] = {
        {1, GPGSIds::achievement_lucky_me},
        {10, GPGSIds::achievement_test2_gems},
        {20, GPGSIds::achievement_hoarder_of_gems},
        {NUMBER_OF_GEMS, GPGSIds::achievement_treasure_hunter},
    };
    for (const Milestone& m : milestones)
        if (m.count == gemCount) engine::Engine::Current().GetAchievements().ReportProgress(m.id, 100.0, [](bool) {});
}
