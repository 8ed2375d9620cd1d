#pragma once
// The kinds of shared asset a scene set may hold. Each kind registers once, with
// its C++ type, the list of assets.json it is read from, the word that names one
// of its assets in errors, and its reader:
//
//   registry.AssetKinds().Add<Timeline>("timelines", "timeline", &ReadTimeline);
//
// A field of type AssetRef<Timeline> then names a timeline of that list.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TypeId.h"

namespace engine {

template <class T>
using AssetRef = std::shared_ptr<const T>;

// One entry of an asset list while it is read; its failures name the entry.
class AssetEntry {
public:
    AssetEntry(const nlohmann::json& value, std::string name, std::string file, std::string label)
        : value_(value), name_(std::move(name)), file_(std::move(file)), label_(std::move(label)) {}

    const nlohmann::json& Value() const { return value_; }
    const std::string& Name() const { return name_; }
    // Refuses keys other than these (and "name").
    void AllowOnly(std::initializer_list<std::string_view> keys) const;
    // The value under key, a finite number from 0, or fallback when the key is absent.
    float Amount(const char* key, float fallback) const;
    // Throws SceneError naming the file, this entry and the key.
    [[noreturn]] void Fail(const std::string& key, const std::string& message) const;

private:
    const nlohmann::json& value_;
    std::string name_;
    std::string file_;
    std::string label_;
};

class AssetKinds {
public:
    struct Kind {
        int type = -1;     // TypeIdOf<the asset type>
        std::string list;  // "clips"
        std::string word;  // "clip"
        std::function<std::shared_ptr<const void>(const AssetEntry&)> read;
    };

    template <class T>
    void Add(std::string list, std::string word, T (*read)(const AssetEntry&)) {
        Insert({TypeIdOf<T>(), std::move(list), std::move(word),
                [read](const AssetEntry& entry) -> std::shared_ptr<const void> {
                    return std::make_shared<const T>(read(entry));
                }});
    }

    const Kind* ByList(std::string_view list) const;
    const Kind* ByType(int type) const;
    template <class T>
    const Kind* Of() const {
        return ByType(TypeIdOf<T>());
    }
    // In the order they were added.
    const std::vector<Kind>& All() const { return kinds_; }

private:
    // A list or type added again replaces the earlier kind.
    void Insert(Kind kind);
    std::vector<Kind> kinds_;
};

}  // namespace engine
