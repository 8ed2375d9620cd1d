#pragma once
// The save file's bytes: one LevelData in the engine's object serialisation, named by its
// type, its nine fields in order, each with its name and type.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "progress/LevelData.h"

class SaveFileCodec {
public:
    static constexpr const char* TYPE_NAME = "LevelData";

    enum class Outcome {
        Record,      // a save record: record holds it
        OtherType,   // a well-formed object of another type: typeName names it
        Unreadable,  // damaged, cut short, another format, or fields not those of a save record
    };
    struct Result {
        Outcome outcome = Outcome::Unreadable;
        std::optional<LevelData> record;
        std::string typeName;
        std::string error;
    };

    static std::optional<std::vector<std::uint8_t>> Write(const LevelData& data, std::string& error);
    static Result Read(std::span<const std::uint8_t> bytes);
};
