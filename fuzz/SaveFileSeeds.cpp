// Writes a few save files with the game's own save code into the folder given, as a
// starting corpus for save_file_fuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/storage/ObjectWriter.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"

namespace fs = std::filesystem;

// Each row of a table is copied into LevelSystem's static fields, saved through
// SaveSystem::SaveGame, and the resulting save.qvwm is moved out of a work folder under a numbered
// name. The engine is set up first, with that work folder as its persistent data path, because the
// moves expect the saves there. One object of another type is then written directly with
// ObjectWriter, bypassing the progress store.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    // Kept inside the corpus folder so the later renames normally stay on one filesystem; a rename
    // cannot cross to another.
    const fs::path work = corpus / ".seed-work";
    fs::create_directories(work);

    engine::Engine::Settings settings;
    settings.persistentDataPath = work.string();
    engine::Engine engine(settings);

    struct Store {
        std::vector<std::int32_t> levels, gems;
        std::int32_t deaths;
        float bestTime;
        std::int32_t language;
        bool loginSkipped;
        float worldTime;
    };
    // The rows aim at edges: empty lists, unsorted ids, the largest 32-bit deaths count, and
    // -0.0f, which equals 0.0f but differs in its sign bit, so only a byte comparison notices its
    // loss.
    const Store stores[] = {
        {{}, {}, 0, 0.0f, -1, false, 0.0f},
        {{4}, {4}, 1, 0.0f, -1, false, 0.0f},
        {{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}, {4, 6, 13}, 57, 1234.5f, 2, true, 0.0f},
        {{13, 4, 26, 35, 15}, {35, 26}, 2147483647, -0.0f, 0, true, 99.25f},
        // Lists as long as the reader takes: the fuzzer starts at that limit.
        {std::vector<std::int32_t>(engine::SerialisedObject::kMaxListLength, 7),
         std::vector<std::int32_t>(engine::SerialisedObject::kMaxListLength, -1), 3, 1.5f, 1, false, 0.0f},
    };
    int n = 0;
    for (const Store& s : stores) {
        LevelSystem::levels = s.levels;
        LevelSystem::gems = s.gems;
        LevelSystem::deaths = s.deaths;
        LevelSystem::bestTime = s.bestTime;
        LevelSystem::setLanguageID = s.language;
        LevelSystem::isLoginSkipped = s.loginSkipped;
        LevelSystem::timeWorld1 = LevelSystem::timeWorld2 = LevelSystem::timeWorld3 = s.worldTime;
        SaveSystem::SaveGame();
        // Moved before the next save reuses the name, giving seed-0.qvwm to seed-4.qvwm. If no
        // save was written, this overload throws, so a missing seed cannot pass unnoticed.
        fs::rename(work / "save.qvwm", corpus / ("seed-" + std::to_string(n++) + ".qvwm"));
    }

    // An object of another type, so the fuzzer starts from that branch as well.
    std::string error;
    engine::SerialisedObject other{"SettingsData",
                                   {{"isMusicOn", true}, {"musicVolume", 0.5f}, {"name", std::string("x")}}};
    if (auto bytes = engine::ObjectWriter::Write(other, error)) {
        std::ofstream out(corpus / "seed-other-type.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    fs::remove_all(work);
    std::printf("%d save files and 1 other object written to %s\n", n, corpus.c_str());
    return 0;
}
