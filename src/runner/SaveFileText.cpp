/*
 * Prints a save file in two passes over the same bytes: a generic reader lists whatever object the
 * file holds, field by field, and the save codec then says whether the game would load it. That
 * second verdict is only printed, so a readable file of another type still counts as success.
 * Nothing reaches the output stream until both the file read and the generic parse have worked.
 */
#include "runner/SaveFileText.h"

#include <ostream>
#include <type_traits>

#include "platform/storage/FileSystem.h"
#include "platform/storage/ObjectReader.h"
#include "progress/SaveFileCodec.h"

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;  // as the game's own reader

void PrintValue(std::ostream& out, const engine::SerialisedObject::Value& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // A bool needs its own branch because a stream would print it as 1 or 0 by default.
            if constexpr (std::is_same_v<V, bool>) {
                out << (v ? "true" : "false");
            } else if constexpr (std::is_same_v<V, std::string>) {
                out << '"' << v << '"';
            } else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) {
                out << '[';
                // The separator goes before each element but the first, so 4 and 7 print as [4, 7]
                // and an empty list as [].
                for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v[i];
                out << ']';
            } else {
                out << v;
            }
        },
        value);
}

}  // namespace

bool PrintSaveFile(const std::string& path, std::ostream& out, std::string& error) {
    auto bytes = engine::FileSystem::ReadAll(path, kMaxFileBytes, error);
    if (!bytes) return false;
    auto object = engine::ObjectReader::Read(*bytes, error);
    if (!object) {
        // The reader has already put its reason in error, so the path goes in front of it.
        error = path + " cannot be read: " + error;
        return false;
    }
    out << path << ": a " << object->typeName << '\n';
    for (const auto& field : object->fields) {
        out << "  " << field.name << " ("
            << engine::SerialisedObject::TagName(engine::SerialisedObject::TagOf(field.value)) << "): ";
        PrintValue(out, field.value);
        out << '\n';
    }
    const SaveFileCodec::Result record = SaveFileCodec::Read(*bytes);
    if (record.outcome == SaveFileCodec::Outcome::Record)
        out << "a save record the game loads\n";
    else
        out << "not a save record the game loads: "
            << (record.outcome == SaveFileCodec::Outcome::OtherType ? "it holds a " + record.typeName : record.error)
            << '\n';
    return true;
}
