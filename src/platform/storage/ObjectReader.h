#pragma once
// Parses the byte form of a SerialisedObject (see SerialisedObject.h) from untrusted bytes.
// Every length is checked against the bytes left and against the shared limits before
// anything is allocated. Malformed input never throws: the result is none and error
// says what was wrong and at which byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/storage/SerialisedObject.h"

namespace engine {

class ObjectReader {
public:
    static std::optional<SerialisedObject> Read(std::span<const std::uint8_t> bytes, std::string& error);

private:
    explicit ObjectReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ReadObject(SerialisedObject& object);
    bool ReadValue(SerialisedObject::Tag tag, SerialisedObject::Value& value);
    bool ReadU8(std::uint8_t& v);
    bool ReadU32(std::uint32_t& v);
    bool ReadString(std::string& s, std::size_t maxLength, const char* what);
    bool Fail(const std::string& message);
    std::size_t Left() const { return bytes_.size() - pos_; }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace engine
