/*
 * Turns the parsed assets file into shelves, one map from name to asset for each type id. Read
 * checks a list's key, then each entry's name, and hands the entry to its kind's reader; the first
 * fault throws, so the caller gets a full set or none.
 */
#include "platform/scene/SceneAssets.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneError.h"

namespace engine {

SceneAssets SceneAssets::Read(const nlohmann::json& doc, const std::string& file, const AssetKinds& kinds) {
    if (!doc.is_object()) throw SceneError(file, "", "", "the assets file holds one JSON object");
    SceneAssets assets;
    for (const auto& item : doc.items()) {
        const AssetKinds::Kind* kind = kinds.ByList(item.key());
        if (!kind) throw SceneError(file, "", item.key(), "no such key");
        const nlohmann::json& list = item.value();
        if (!list.is_array()) throw SceneError(file, "", item.key(), "expected a list");
        // This reference holds through the loop because nothing in it calls Shelf, which may move
        // the shelves.
        Items& shelf = assets.Shelf(kind->type);
        std::set<std::string, std::less<>> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& v = list[i];
            const std::string where = item.key() + "[" + std::to_string(i) + "]";
            if (!v.is_object()) throw SceneError(file, where, "", "expected an object");
            auto name = v.find("name");
            if (name == v.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
                throw SceneError(file, where, "name", "expected a non-empty string");
            const std::string& text = name->get_ref<const std::string&>();
            // From here messages name the entry as, say, clip "MainTheme" instead of clips[0].
            const std::string label = kind->word + " \"" + text + "\"";
            if (!seen.insert(text).second)
                throw SceneError(file, label, "name", "another " + kind->word + " has this name");
            shelf[text] = kind->read(AssetEntry(v, text, file, label));
        }
    }
    return assets;
}

// Type id 4 with two shelves grows the vector to five, leaving empty ones between.
SceneAssets::Items& SceneAssets::Shelf(int type) {
    if (type >= static_cast<int>(shelves_.size())) shelves_.resize(static_cast<std::size_t>(type) + 1);
    return shelves_[static_cast<std::size_t>(type)];
}

}  // namespace engine
