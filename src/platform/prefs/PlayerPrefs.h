#pragma once
// The preferences store as game code reads it (the current engine's Preferences).
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static bool HasKey(std::string_view key);
    // Empty text when the key is not held.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store to its file now.
    static bool Save();
};

}  // namespace engine
