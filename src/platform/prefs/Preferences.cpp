/*
 * Holds the text values in a map that the constructor fills from the JSON file and Save writes
 * back whole. Load either takes over a complete, valid file or leaves the map empty and hands the
 * file to SetAside. Setting and deleting touch the map alone, so changes not saved are lost with
 * the store.
 */
#include "platform/prefs/Preferences.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/FileSystem.h"

namespace engine {

Preferences::Preferences(Engine& engine) : engine_(engine) { Load(); }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // The map's transparent comparison finds a string_view without building a string; the key is
    // copied only for a new entry.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else
        it->second = value;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() { values_.clear(); }

bool Preferences::Save() {
    // Begins as an object, not null, so that an empty store is written as {} and Load accepts it
    // again.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) document[key] = value;
    // Invalid UTF-8 in a value is replaced rather than refusing the whole file.
    const std::string text = document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::string error;
    const std::string path = FilePath();
    if (!FileSystem::WriteAtomically(path, bytes, error)) {
        engine_.GetLog().Write(Log::Level::Warning, "Preferences could not be written to " + path + ": " + error);
        return false;
    }
    return true;
}

std::string Preferences::FilePath() const { return engine_.PersistentDataPath() + "/" + kFileName; }

void Preferences::Load() {
    const std::string path = FilePath();
    if (!FileSystem::Exists(path)) return;  // first run
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadAll(path, kMaxFileBytes, error);
    // A failed read, with kMaxFileBytes (1048576) given as the limit, is treated like a damaged
    // file.
    if (!bytes) return SetAside(error);
    // The last argument turns exceptions off: bad syntax gives a discarded value, tested below.
    const nlohmann::json document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return SetAside("it is not a JSON object");
    // Gathered apart from values_ so that a file counts whole or not at all: {"a": "1", "b": 2} is
    // refused at b, and a is dropped too.
    std::map<std::string, std::string, std::less<>> read;
    for (const auto& item : document.items()) {
        if (!item.value().is_string()) return SetAside("the value of \"" + item.key() + "\" is not a text");
        read.emplace(item.key(), item.value().get<std::string>());
    }
    values_ = std::move(read);
}

void Preferences::SetAside(const std::string& reason) {
    const std::string path = FilePath();
    std::string error;
    // Failing to move the file only changes the warning; the store goes on empty either way.
    if (std::optional<std::string> aside = FileSystem::MoveAside(path, ".damaged", error))
        engine_.GetLog().Write(Log::Level::Warning, "Preferences " + path + " cannot be read (" + reason +
                                                        "); set aside as " + *aside + ", starting empty");
    else
        engine_.GetLog().Write(Log::Level::Warning, "Preferences " + path + " cannot be read (" + reason +
                                                        "); it could not be set aside: " + error + "; starting empty");
}

}  // namespace engine
