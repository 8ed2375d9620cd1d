#pragma once
// The save file save.qvwm in the persistent data folder: one LevelData record.
//
// A save replaces the file atomically (a refused write keeps the old file). A file that
// cannot be read as a save record is set aside next to it as save.qvwm.damaged (numbered
// when taken) with a warning line, so the next save does not destroy it. No failure
// escapes to the caller.
#include <cstddef>
#include <optional>
#include <string>

#include "progress/LevelData.h"

class SaveSystem {
public:
    SaveSystem() = delete;

    static void SaveGame();
    static std::optional<LevelData> LoadGame();

private:
    // Far above the largest record the writer accepts.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{1} << 20;

    static std::string SavePath();
    static void SetAside(const std::string& path, const std::string& reason);
};
