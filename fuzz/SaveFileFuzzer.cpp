// Any bytes given to the save file's reader are either rejected with a reason, taken as
// an object of another type, or taken as a record that writes back to the same bytes.
// The same bytes as the save file on the drive, loaded the way the game does at start-up:
// a record is adopted; anything else leaves the progress store as it was and is set aside
// byte for byte, and the next save writes a good file.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/FileSystem.h"
#include "progress/LevelSystem.h"
#include "progress/SaveFileCodec.h"
#include "progress/SaveSystem.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "save file reader: %s\n", what);
    std::abort();
}

SaveFileCodec::Outcome CheckDecoder(std::span<const std::uint8_t> bytes) {
    SaveFileCodec::Result result = SaveFileCodec::Read(bytes);
    switch (result.outcome) {
        case SaveFileCodec::Outcome::Unreadable:
            if (result.error.empty()) Fail("rejected without a reason");
            if (result.record) Fail("rejected but gave a record");
            return result.outcome;
        case SaveFileCodec::Outcome::OtherType:
            if (result.record) Fail("another type but gave a record");
            if (result.typeName == SaveFileCodec::TYPE_NAME) Fail("its own type taken as another");
            return result.outcome;
        case SaveFileCodec::Outcome::Record: break;
    }
    if (!result.record) Fail("accepted without a record");
    std::string error;
    const auto written = SaveFileCodec::Write(*result.record, error);
    if (!written) Fail("an accepted record cannot be written back");
    if (written->size() != bytes.size() || !std::equal(written->begin(), written->end(), bytes.begin()))
        Fail("an accepted record writes back to other bytes");
    return result.outcome;
}

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::string error;
    return engine::FileSystem::ReadAll(path.string(), std::size_t{8} << 20, error)
        .value_or(std::vector<std::uint8_t>{});
}

// A progress store no save file can hold by chance.
void MarkStore() {
    LevelSystem::levels = {-77};
    LevelSystem::gems = {-78};
    LevelSystem::deaths = -79;
    LevelSystem::setLanguageID = -80;
}

void CheckLoadPath(std::span<const std::uint8_t> bytes, SaveFileCodec::Outcome outcome) {
    // In memory where the machine has it: the load syncs the drive, which would bound the speed.
    static const struct Scratch {
        fs::path path = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                        ("save-fuzz-" + std::to_string(::getpid()));
        ~Scratch() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } scratch;
    const fs::path& folder = scratch.path;
    static engine::Engine* running = [] {
        engine::Engine::Settings settings;
        settings.persistentDataPath = folder.string();
        return new engine::Engine(settings);  // lives as long as the fuzzer
    }();
    running->GetLog().Clear();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path save = folder / "save.qvwm";
    {
        std::ofstream out(save, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    MarkStore();
    LevelSystem::SetDataLocally();
    if (outcome == SaveFileCodec::Outcome::Record) {
        if (LevelSystem::deaths == -79 && LevelSystem::levels == std::vector<std::int32_t>{-77})
            Fail("a record was not adopted");
        if (FileBytes(save) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) Fail("a good save was changed");
    } else {
        if (LevelSystem::levels != std::vector<std::int32_t>{-77} ||
            LevelSystem::gems != std::vector<std::int32_t>{-78} || LevelSystem::deaths != -79 ||
            LevelSystem::setLanguageID != -80)
            Fail("a file that is no record changed the progress store");
        if (fs::exists(save)) Fail("a file that is no record was left in place");
        if (FileBytes(folder / "save.qvwm.damaged") != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
            Fail("the set-aside file differs from what was on the drive");
    }
    LevelSystem::levels = {4};
    LevelSystem::gems = {};
    SaveSystem::SaveGame();
    if (SaveFileCodec::Read(FileBytes(save)).outcome != SaveFileCodec::Outcome::Record)
        Fail("the save after a load did not write a good file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckLoadPath(bytes, CheckDecoder(bytes));
    return 0;
}
