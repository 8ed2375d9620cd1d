#include "progress/SaveFileCodec.h"

#include <array>

#include "platform/storage/ObjectReader.h"
#include "platform/storage/ObjectWriter.h"

using engine::SerialisedObject;
using Tag = SerialisedObject::Tag;

namespace {

struct FieldShape {
    const char* name;
    Tag tag;
};

constexpr std::array<FieldShape, 9> kFields = {{
    {"levelData", Tag::Int32List},
    {"gemData", Tag::Int32List},
    {"deathData", Tag::Int32},
    {"bestTime", Tag::Float32},
    {"setLanguageID", Tag::Int32},
    {"timeWorld1", Tag::Float32},
    {"timeWorld2", Tag::Float32},
    {"timeWorld3", Tag::Float32},
    {"isLoginSkipped", Tag::Bool},
}};

}  // namespace

std::optional<std::vector<std::uint8_t>> SaveFileCodec::Write(const LevelData& data, std::string& error) {
    SerialisedObject object;
    object.typeName = TYPE_NAME;
    const SerialisedObject::Value values[] = {
        data.levelData,  data.gemData,    data.deathData,  data.bestTime,       data.setLanguageID,
        data.timeWorld1, data.timeWorld2, data.timeWorld3, data.isLoginSkipped,
    };
    for (std::size_t i = 0; i < kFields.size(); ++i) object.fields.push_back({kFields[i].name, values[i]});
    return engine::ObjectWriter::Write(object, error);
}

SaveFileCodec::Result SaveFileCodec::Read(std::span<const std::uint8_t> bytes) {
    Result result;
    std::optional<SerialisedObject> object = engine::ObjectReader::Read(bytes, result.error);
    if (!object) return result;
    result.typeName = object->typeName;
    if (object->typeName != TYPE_NAME) {
        result.outcome = Outcome::OtherType;
        return result;
    }
    if (object->fields.size() != kFields.size()) {
        result.error = "a save record has " + std::to_string(kFields.size()) + " fields, this one " +
                       std::to_string(object->fields.size());
        return result;
    }
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const SerialisedObject::Field& field = object->fields[i];
        if (field.name != kFields[i].name || SerialisedObject::TagOf(field.value) != kFields[i].tag) {
            result.error = "field " + std::to_string(i + 1) + " is '" + field.name + "' (" +
                           SerialisedObject::TagName(SerialisedObject::TagOf(field.value)) + "), expected '" +
                           kFields[i].name + "' (" + SerialisedObject::TagName(kFields[i].tag) + ")";
            return result;
        }
    }
    auto& f = object->fields;
    LevelData& data = result.record.emplace();
    data.levelData = std::get<std::vector<std::int32_t>>(std::move(f[0].value));
    data.gemData = std::get<std::vector<std::int32_t>>(std::move(f[1].value));
    data.deathData = std::get<std::int32_t>(f[2].value);
    data.bestTime = std::get<float>(f[3].value);
    data.setLanguageID = std::get<std::int32_t>(f[4].value);
    data.timeWorld1 = std::get<float>(f[5].value);
    data.timeWorld2 = std::get<float>(f[6].value);
    data.timeWorld3 = std::get<float>(f[7].value);
    data.isLoginSkipped = std::get<bool>(f[8].value);
    result.outcome = Outcome::Record;
    return result;
}
