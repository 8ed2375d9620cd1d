/*
 * Static front for game code that holds no values: each call finds the current engine's
 * Preferences and forwards to it, so changes stay in memory until Save.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Engine.h"
#include "platform/prefs/Preferences.h"

namespace engine {
namespace {

// Looked up on each call, so a change of current engine takes effect at once.
Preferences& Store() { return Engine::Current().System<Preferences>(); }

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace engine
