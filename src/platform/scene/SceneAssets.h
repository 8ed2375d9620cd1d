#pragma once
// The assets a scene set shares between its scenes, by kind and name. Read from
// the set's assets.json, one list per registered kind (AssetKinds.h); the engine's
// own kinds:
//
//   {
//     "clips": [{"name": "MainTheme", "length": 42.5}],                  length in seconds
//     "materials": [{"name": "Slippery", "friction": 0, "bounciness": 0}],
//     "controllers": [{"name": "Player", "states": [...], ...}],         see AnimatorControllerReader.h
//     "timelines": [{"name": "Intro", "length": 6, "signals": [...]}],   see TimelineReader.h
//     "localizations": [{"name": "Localization", "locales": [...], "texts": {...}}]
//                                                  see LocalizationTable.h; the one named
//                                                  "Localization" serves the set's scenes
//   }
//
// Every list and every value but the names is optional; names are unique per kind.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/binding/AssetKinds.h"
#include "platform/core/TypeId.h"

namespace engine {

class SceneAssets {
public:
    // Throws SceneError naming the file, the entry and the value at fault.
    static SceneAssets Read(const nlohmann::json& document, const std::string& file, const AssetKinds& kinds);

    // For scenes built in code; a name given again replaces the earlier asset.
    template <class T>
    void Add(std::string name, T asset) {
        Shelf(TypeIdOf<T>())[std::move(name)] = std::make_shared<const T>(std::move(asset));
    }
    // nullptr when no asset of that kind has the name.
    template <class T>
    AssetRef<T> Get(std::string_view name) const {
        const int type = TypeIdOf<T>();
        if (type >= static_cast<int>(shelves_.size())) return nullptr;
        const auto& shelf = shelves_[static_cast<std::size_t>(type)];
        auto it = shelf.find(name);
        // Shelves are kept by type, so an asset found here is a T.
        return it == shelf.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
    }

private:
    using Items = std::map<std::string, std::shared_ptr<const void>, std::less<>>;
    Items& Shelf(int type);

    std::vector<Items> shelves_;  // by asset type id
};

}  // namespace engine
