#include "platform/scene/SceneAssets.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorControllerReader.h"
#include "platform/scene/SceneError.h"

namespace engine {
namespace {

using nlohmann::json;

template <class Map>
auto Lookup(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

class AssetsReader {
public:
    AssetsReader(const std::string& file, SceneAssets& out) : file_(file), out_(out) {}

    void ReadDocument(const json& doc) {
        if (!doc.is_object()) throw SceneError(file_, "", "", "the assets file holds one JSON object");
        for (const auto& item : doc.items())
            if (item.key() != "clips" && item.key() != "materials" && item.key() != "controllers")
                throw SceneError(file_, "", item.key(), "no such key");
        ReadList(doc, "clips", "clip", [&](const json& v, const std::string& name, const std::string& label) {
            RefuseUnknownKeys(v, label, {"name", "length"});
            AudioClip clip;
            clip.name = name;
            if (auto it = v.find("length"); it != v.end()) clip.length = ReadAmount(*it, label, "length");
            out_.AddClip(std::move(clip));
        });
        ReadList(doc, "materials", "material", [&](const json& v, const std::string& name, const std::string& label) {
            RefuseUnknownKeys(v, label, {"name", "friction", "bounciness"});
            PhysicsMaterial material;
            material.name = name;
            if (auto it = v.find("friction"); it != v.end()) material.friction = ReadAmount(*it, label, "friction");
            if (auto it = v.find("bounciness"); it != v.end())
                material.bounciness = ReadAmount(*it, label, "bounciness");
            out_.AddMaterial(std::move(material));
        });
        ReadList(doc, "controllers", "controller",
                 [&](const json& v, const std::string& name, const std::string& label) {
                     json body = v;
                     body.erase("name");
                     try {
                         out_.AddController(name, AnimatorControllerReader::Read(body));
                     } catch (const std::invalid_argument& e) {
                         throw SceneError(file_, label, "", e.what());
                     }
                 });
    }

private:
    template <class F>
    void ReadList(const json& doc, const char* key, const char* kind, F&& readOne) {
        auto list = doc.find(key);
        if (list == doc.end()) return;
        if (!list->is_array()) throw SceneError(file_, "", key, "expected a list");
        std::map<std::string, bool, std::less<>> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& v = (*list)[i];
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            if (!v.is_object()) throw SceneError(file_, where, "", "expected an object");
            auto name = v.find("name");
            if (name == v.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
                throw SceneError(file_, where, "name", "expected a non-empty string");
            const std::string label = std::string(kind) + " \"" + name->get<std::string>() + "\"";
            if (!seen.emplace(name->get<std::string>(), true).second)
                throw SceneError(file_, label, "name", std::string("another ") + kind + " has this name");
            readOne(v, name->get<std::string>(), label);
        }
    }

    void RefuseUnknownKeys(const json& v, const std::string& label, std::initializer_list<std::string_view> known) {
        for (const auto& item : v.items()) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || item.key() == k;
            if (!ok) throw SceneError(file_, label, item.key(), "no such key");
        }
    }

    float ReadAmount(const json& v, const std::string& label, const char* key) {
        if (!v.is_number()) throw SceneError(file_, label, key, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max())
            throw SceneError(file_, label, key, "expected a number from 0");
        return static_cast<float>(d);
    }

    const std::string& file_;
    SceneAssets& out_;
};

}  // namespace

SceneAssets SceneAssets::Read(const json& document, const std::string& file) {
    SceneAssets assets;
    AssetsReader(file, assets).ReadDocument(document);
    return assets;
}

void SceneAssets::AddClip(AudioClip clip) {
    std::string name = clip.name;
    clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

void SceneAssets::AddMaterial(PhysicsMaterial material) {
    std::string name = material.name;
    materials_[std::move(name)] = std::make_shared<const PhysicsMaterial>(std::move(material));
}

void SceneAssets::AddController(std::string name, AnimatorController controller) {
    controllers_[std::move(name)] = std::make_shared<const AnimatorController>(std::move(controller));
}

AudioClipRef SceneAssets::Clip(std::string_view name) const { return Lookup(clips_, name); }
PhysicsMaterialRef SceneAssets::Material(std::string_view name) const { return Lookup(materials_, name); }
AnimatorControllerRef SceneAssets::Controller(std::string_view name) const { return Lookup(controllers_, name); }

std::shared_ptr<const void> SceneAssets::Find(std::string_view kind, std::string_view name) const {
    if (kind == "clip") return Clip(name);
    if (kind == "material") return Material(name);
    if (kind == "controller") return Controller(name);
    return nullptr;
}

}  // namespace engine
