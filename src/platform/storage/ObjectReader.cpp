/*
 * Decodes a serialised object in one forward pass: mark, version, type name, field count, then a
 * name, a tag and a value per field. The read methods share pos_ and move it only past bytes known
 * to be there; the first failure stores its message with that position, and each caller passes the
 * false straight up to Read.
 */
#include "platform/storage/ObjectReader.h"

#include <algorithm>
#include <bit>

namespace engine {

// Fields decoded before a failure are dropped with the local object; error is written only on
// failure.
std::optional<SerialisedObject> ObjectReader::Read(std::span<const std::uint8_t> bytes, std::string& error) {
    ObjectReader reader(bytes);
    SerialisedObject object;
    if (!reader.ReadObject(object)) {
        error = reader.error_;
        return std::nullopt;
    }
    return object;
}

bool ObjectReader::ReadObject(SerialisedObject& object) {
    using O = SerialisedObject;
    // The size test must come first, since the comparison reads as many bytes as the mark has.
    if (bytes_.size() < O::kMagic.size() || !std::equal(O::kMagic.begin(), O::kMagic.end(), bytes_.begin()))
        return Fail("not a serialised object (no POBJ mark)");
    pos_ = O::kMagic.size();
    std::uint8_t version = 0;
    if (!ReadU8(version)) return false;
    if (version != O::kFormatVersion) return Fail("format version " + std::to_string(version) + " is not supported");
    if (!ReadString(object.typeName, O::kMaxNameLength, "type name")) return false;
    if (object.typeName.empty()) return Fail("empty type name");
    std::uint32_t count = 0;
    if (!ReadU32(count)) return false;
    // The smallest field takes 4 (name length) + 1 (tag) + 1 (bool) bytes.
    if (count > O::kMaxFields || count > Left() / 6)
        return Fail("field count " + std::to_string(count) + " is more than the bytes left can hold");
    // With 20 bytes left the check above lets through at most 3 fields (20 / 6), so a short input
    // cannot ask for a huge reservation.
    object.fields.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        O::Field field;
        if (!ReadString(field.name, O::kMaxNameLength, "field name")) return false;
        std::uint8_t tag = 0;
        if (!ReadU8(tag)) return false;
        // Valid tags run from 1 to the number of alternatives in Value, so adding a type means
        // extending both together with the switch in ReadValue.
        if (tag < 1 || tag > std::variant_size_v<O::Value>) {
            --pos_;  // point the message at the tag byte
            return Fail("unknown type tag " + std::to_string(tag));
        }
        if (!ReadValue(static_cast<O::Tag>(tag), field.value)) return false;
        object.fields.push_back(std::move(field));
    }
    // The object must fill the input exactly.
    if (Left() != 0) return Fail(std::to_string(Left()) + " bytes after the object");
    return true;
}

bool ObjectReader::ReadValue(SerialisedObject::Tag tag, SerialisedObject::Value& value) {
    using O = SerialisedObject;
    std::uint32_t raw = 0;
    switch (tag) {
        case O::Tag::Int32:
            if (!ReadU32(raw)) return false;
            // Two's complement: FF FF FF FF becomes -1.
            value = static_cast<std::int32_t>(raw);
            return true;
        case O::Tag::Float32:
            if (!ReadU32(raw)) return false;
            value = std::bit_cast<float>(raw);
            return true;
        case O::Tag::Bool: {
            std::uint8_t b = 0;
            if (!ReadU8(b)) return false;
            if (b > 1) return Fail("bool byte " + std::to_string(b) + " is neither 0 nor 1");
            value = b == 1;
            return true;
        }
        case O::Tag::Int32List: {
            std::uint32_t count = 0;
            if (!ReadU32(count)) return false;
            // Dividing what is left avoids an overflow that multiplying count by 4 could cause; 10
            // bytes left allow 2 entries.
            if (count > O::kMaxListLength || count > Left() / 4)
                return Fail("list length " + std::to_string(count) + " is more than the bytes left can hold");
            std::vector<std::int32_t> list;
            list.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                ReadU32(raw);  // cannot fail: the length was checked above
                list.push_back(static_cast<std::int32_t>(raw));
            }
            value = std::move(list);
            return true;
        }
        case O::Tag::String: {
            std::string s;
            if (!ReadString(s, O::kMaxStringLength, "string")) return false;
            value = std::move(s);
            return true;
        }
    }
    return Fail("unknown type tag");
}

bool ObjectReader::ReadU8(std::uint8_t& v) {
    if (Left() < 1) return Fail("cut short");
    v = bytes_[pos_++];
    return true;
}

bool ObjectReader::ReadU32(std::uint32_t& v) {
    // Fails before moving, so the message gives the byte where the number starts.
    if (Left() < 4) return Fail("cut short");
    v = 0;
    // Lowest byte first, whatever the machine's own order: 2C 01 00 00 reads as 300.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
    return true;
}

// A 4-byte length, then that many bytes, taken as they are with no terminator or encoding check.
// Zero gives an empty string; a length that is too large is reported at the byte after it.
bool ObjectReader::ReadString(std::string& s, std::size_t maxLength, const char* what) {
    std::uint32_t length = 0;
    if (!ReadU32(length)) return false;
    if (length > maxLength || length > Left())
        return Fail(std::string(what) + " length " + std::to_string(length) + " is more than allowed or left");
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

// Returns false so that a caller can report and leave in one statement; pos_ must still stand at
// the byte to name.
bool ObjectReader::Fail(const std::string& message) {
    error_ = "at byte " + std::to_string(pos_) + ": " + message;
    return false;
}

}  // namespace engine
