#pragma once
// The preferences store of one engine: text values by key, read from
// preferences.json in the persistent data folder when the store is first used,
// written back only by an explicit Save.
//
// The file is one JSON object of text values. A save replaces it atomically, so a
// refused write keeps the old file. A file that cannot be read as such an object is
// set aside as preferences.json.damaged (numbered when taken) with a warning, and the
// store starts empty, so the game still starts and the next save does not destroy it.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;

class Preferences final : public EngineSystem {
public:
    static constexpr const char* kFileName = "preferences.json";
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    explicit Preferences(Engine& engine);

    bool HasKey(std::string_view key) const;
    // The stored text, or fallback when the key is not held.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every value to the file; false, with a warning line, when it cannot.
    bool Save();

    std::string FilePath() const;

private:
    void Load();
    void SetAside(const std::string& reason);

    Engine& engine_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
