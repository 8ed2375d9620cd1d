#pragma once
// The save file save.qvwm in the persistent data folder: one LevelData record.
//
// A save replaces the file atomically (a refused write keeps the old file). A file that
// cannot be read as a save record is set aside next to it as save.qvwm.damaged (numbered
// when taken) with a warning line, at a load or at the save that would replace it, so no
// save destroys it; when it cannot be set aside, the save is refused with a warning and
// the file kept. No failure escapes to the caller.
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
    // True when the file was moved out of the way.
    static bool SetAside(const std::string& path, const std::string& reason);
    // Whether a save may replace what is at path: nothing, or a save record; anything else
    // is set aside first.
    static bool FreeToReplace(const std::string& path);
};
