#pragma once
// The save record: a snapshot of the progress store, fields in their serialised order.
#include <cstdint>
#include <vector>

class LevelData {
public:
    // Fills every field from the progress store as it is now.
    LevelData();

    std::vector<std::int32_t> levelData;
    std::vector<std::int32_t> gemData;
    std::int32_t deathData;
    float bestTime;
    std::int32_t setLanguageID;
    float timeWorld1;
    float timeWorld2;
    float timeWorld3;
    bool isLoginSkipped;
};
