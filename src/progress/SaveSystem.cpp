#include "progress/SaveSystem.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/storage/FileSystem.h"
#include "progress/SaveFileCodec.h"

using engine::Debug;
using engine::FileSystem;

void SaveSystem::SaveGame() {
    const std::string path = SavePath();
    if (!FreeToReplace(path)) return;
    LevelData data;
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = SaveFileCodec::Write(data, error);
    if (!bytes || !FileSystem::WriteAtomically(path, *bytes, error)) {
        Debug::LogWarning("Save file could not be written to " + path + ": " + error);
        return;
    }
    Debug::Log("Save file saved to the drive");
}

std::optional<LevelData> SaveSystem::LoadGame() {
    const std::string path = SavePath();
    if (!FileSystem::Exists(path)) {
        Debug::LogWarning("Save file not found in " + path);
        return std::nullopt;
    }
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadAll(path, MAX_FILE_BYTES, error);
    if (!bytes) {
        SetAside(path, error);
        return std::nullopt;
    }
    SaveFileCodec::Result result = SaveFileCodec::Read(*bytes);
    if (result.outcome == SaveFileCodec::Outcome::Unreadable) {
        SetAside(path, result.error);
        return std::nullopt;
    }
    Debug::Log("Save file loaded from the drive");
    if (result.outcome == SaveFileCodec::Outcome::OtherType) {
        SetAside(path, "it holds a " + result.typeName + ", not a save record");
        return std::nullopt;
    }
    return std::move(result.record);
}

std::string SaveSystem::SavePath() { return engine::Application::PersistentDataPath() + "/save.qvwm"; }

bool SaveSystem::SetAside(const std::string& path, const std::string& reason) {
    std::string error;
    if (std::optional<std::string> aside = FileSystem::MoveAside(path, ".damaged", error)) {
        Debug::LogWarning("Save file " + path + " cannot be read (" + reason + "); set aside as " + *aside);
        return true;
    }
    Debug::LogWarning("Save file " + path + " cannot be read (" + reason + "); it could not be set aside: " + error);
    return false;
}

bool SaveSystem::FreeToReplace(const std::string& path) {
    if (!FileSystem::Exists(path)) return true;
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadAll(path, MAX_FILE_BYTES, error);
    std::string reason;
    if (!bytes) {
        reason = error;
    } else {
        SaveFileCodec::Result result = SaveFileCodec::Read(*bytes);
        if (result.outcome == SaveFileCodec::Outcome::Record) return true;
        reason = result.outcome == SaveFileCodec::Outcome::OtherType
                     ? "it holds a " + result.typeName + ", not a save record"
                     : result.error;
    }
    if (SetAside(path, reason)) return true;
    Debug::LogWarning("Save file not written: the file at " + path + " is kept, since it could not be set aside");
    return false;
}
