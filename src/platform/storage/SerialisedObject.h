#pragma once
// Storage room: file access and the object serialisation of the save file. Knows no game class.
//
// A serialised object in memory: its type name and its fields in order, each named and typed.
// Byte form (little-endian), written by ObjectWriter and read by ObjectReader:
//   magic "POBJ", format version (u8)
//   type name: u32 length, UTF-8 bytes
//   field count: u32
//   each field: name (u32 length, bytes), tag (u8), value
//     Int32 / Float32: 4 bytes (Float32 as its IEEE-754 bits); Bool: 1 byte, 0 or 1;
//     Int32List: u32 count, then count × 4 bytes; String: u32 length, bytes
//   nothing after the last field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class SerialisedObject {
public:
    // Tags as stored in the byte form; never renumber.
    enum class Tag : std::uint8_t { Int32 = 1, Float32 = 2, Bool = 3, Int32List = 4, String = 5 };
    // Alternatives in Tag order, so a value's tag is its index + 1.
    using Value = std::variant<std::int32_t, float, bool, std::vector<std::int32_t>, std::string>;
    struct Field {
        std::string name;
        Value value;
        friend bool operator==(const Field&, const Field&) = default;
    };

    static constexpr std::array<std::uint8_t, 4> kMagic = {'P', 'O', 'B', 'J'};
    static constexpr std::uint8_t kFormatVersion = 1;
    // Shared by writer and reader, so whatever is written can be read back.
    static constexpr std::size_t kMaxNameLength = 256;
    static constexpr std::size_t kMaxFields = 256;
    static constexpr std::size_t kMaxListLength = std::size_t{1} << 16;
    static constexpr std::size_t kMaxStringLength = std::size_t{1} << 16;

    static Tag TagOf(const Value& value) { return static_cast<Tag>(value.index() + 1); }
    static const char* TagName(Tag tag);

    friend bool operator==(const SerialisedObject&, const SerialisedObject&) = default;

    std::string typeName;
    std::vector<Field> fields;
};

}  // namespace engine
