#pragma once
// The player's progress for the whole run: completed levels, collected gems, deaths,
// times, language. Callers that change it save afterwards through SaveSystem.
#include <cstdint>
#include <vector>

class LevelSystem {
public:
    LevelSystem() = delete;

    // Build indices in order of first completion / collection, each at most once.
    static inline std::vector<std::int32_t> levels;
    static inline std::vector<std::int32_t> gems;
    static inline std::int32_t deaths = 0;
    static inline float bestTime = 0;
    static inline float timeWorld1 = 0;
    static inline float timeWorld2 = 0;
    static inline float timeWorld3 = 0;
    // -1 follows the device language; otherwise an index into the available languages.
    static inline std::int32_t setLanguageID = -1;
    static inline bool isLoginSkipped = false;

    static void AddToLevelList(int level);
    static bool IsOnTheLevelList(int level);
    // May report a gem milestone achievement.
    static void AddToGemsList(int level);
    static bool IsOnTheGemList(int level);
    static void IncreaseDeathCounter();
    static bool IsEveryLevelCompleted();
    // world is 1, 2 or 3; any other value is false.
    static bool IsEveryGemCollectedInTheWorld(int world);
    // Empties the two lists only.
    static void EraseData();
    // Adopts the save file's record; leaves the store unchanged when there is none.
    static void SetDataLocally();

private:
    static constexpr int NUMBER_OF_LEVELS = 30;
    static constexpr int NUMBER_OF_GEMS = 30;

    static void ReportGemMilestone(std::size_t gemCount);
};
