/*
 * Flattens a SerialisedObject into bytes in one forward pass over a single vector, so the order of
 * the appends is the layout. Counts and lengths go in ahead of the data they describe. A limit
 * that is broken part way ends the pass with nullopt and a message, and the partly filled local
 * vector is dropped with it.
 */
#include "platform/storage/ObjectWriter.h"

#include <bit>
#include <type_traits>

namespace engine {

namespace {

// Shifting the value makes the result independent of the host's byte order: 0x01020304 is appended
// as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length is narrowed to 32 bits, which loses nothing because Write checks the size limits
// before it calls this. An empty string becomes four zero bytes.
void PutString(std::vector<std::uint8_t>& out, const std::string& s) {
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ObjectWriter::Write(const SerialisedObject& object, std::string& error) {
    using O = SerialisedObject;
    // The limit counts bytes, not characters. An empty type name is refused here, while an empty
    // field name passes the check below.
    if (object.typeName.empty() || object.typeName.size() > O::kMaxNameLength) {
        error = "type name must have 1 to " + std::to_string(O::kMaxNameLength) + " bytes";
        return std::nullopt;
    }
    if (object.fields.size() > O::kMaxFields) {
        error = "more than " + std::to_string(O::kMaxFields) + " fields";
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(O::kMagic.begin(), O::kMagic.end());
    out.push_back(O::kFormatVersion);
    PutString(out, object.typeName);
    PutU32(out, static_cast<std::uint32_t>(object.fields.size()));
    for (const O::Field& field : object.fields) {
        if (field.name.size() > O::kMaxNameLength) {
            error = "field name longer than " + std::to_string(O::kMaxNameLength) + " bytes";
            return std::nullopt;
        }
        PutString(out, field.name);
        out.push_back(static_cast<std::uint8_t>(O::TagOf(field.value)));
        // A return inside the visitor leaves just the lambda, so this flag carries the failure out
        // to Write.
        bool fits = true;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int32_t>) {
                    PutU32(out, static_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<V, float>) {
                    // Copies the exact bits instead of converting the number: 1.0f is 0x3F800000
                    // and is stored as 00 00 80 3F.
                    PutU32(out, std::bit_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<V, bool>) {
                    out.push_back(v ? 1 : 0);
                } else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) {
                    if (v.size() > O::kMaxListLength) {
                        fits = false;
                        return;
                    }
                    PutU32(out, static_cast<std::uint32_t>(v.size()));
                    for (std::int32_t item : v) PutU32(out, static_cast<std::uint32_t>(item));
                } else {
                    // Strings are what remains for this branch. A new alternative in Value would
                    // land here too unless it gets a branch of its own above.
                    if (v.size() > O::kMaxStringLength) {
                        fits = false;
                        return;
                    }
                    PutString(out, v);
                }
            },
            field.value);
        if (!fits) {
            error = "field '" + field.name + "' is longer than the reader accepts";
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace engine
