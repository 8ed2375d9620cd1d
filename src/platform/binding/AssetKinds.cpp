/*
 * Refuses bad keys and amounts while an asset entry is read, and keeps the table of kinds as a
 * plain list searched from the front. Insert keeps both type and list name unique, so a lookup has
 * at most one match.
 */
#include "platform/binding/AssetKinds.h"

#include <cmath>
#include <limits>

#include "platform/scene/SceneError.h"

namespace engine {

void AssetEntry::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const auto& item : value_.items()) {
        bool known = item.key() == "name";
        for (std::string_view k : keys) known = known || item.key() == k;
        if (!known) Fail(item.key(), "no such key");
    }
}

float AssetEntry::Amount(const char* key, float fallback) const {
    auto it = value_.find(key);
    if (it == value_.end()) return fallback;
    if (!it->is_number()) Fail(key, "expected a number");
    const double d = it->get<double>();
    // Checked as a double, before the cast, because a value beyond the float range has no defined
    // conversion.
    if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max()) Fail(key, "expected a number from 0");
    return static_cast<float>(d);
}

void AssetEntry::Fail(const std::string& key, const std::string& message) const {
    throw SceneError(file_, label_, key, message);
}

const AssetKinds::Kind* AssetKinds::ByList(std::string_view list) const {
    for (const Kind& k : kinds_)
        if (k.list == list) return &k;
    return nullptr;
}

const AssetKinds::Kind* AssetKinds::ByType(int type) const {
    for (const Kind& k : kinds_)
        if (k.type == type) return &k;
    return nullptr;
}

void AssetKinds::Insert(Kind kind) {
    // One new kind can push out two: one sharing its type, another sharing its list. Pointers from
    // earlier ByList or ByType calls do not survive this.
    std::erase_if(kinds_, [&](const Kind& k) { return k.type == kind.type || k.list == kind.list; });
    kinds_.push_back(std::move(kind));
}

}  // namespace engine
