#pragma once
// The assets a scene set shares between its scenes, by name: audio clips,
// physics materials and animator controllers. Read from the set's assets.json:
//
//   {
//     "clips": [{"name": "MainTheme", "length": 42.5}],                  length in seconds
//     "materials": [{"name": "Slippery", "friction": 0, "bounciness": 0}],
//     "controllers": [{"name": "Player", "states": [...], ...}]           see AnimatorControllerReader.h
//   }
//
// Every list and every value but the names is optional; names are unique per kind.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/PhysicsMaterial.h"

namespace engine {

class SceneAssets {
public:
    // Throws SceneError naming the file, the entry and the value at fault.
    static SceneAssets Read(const nlohmann::json& document, const std::string& file);

    // For scenes built in code; a name given again replaces the earlier asset.
    void AddClip(AudioClip clip);
    void AddMaterial(PhysicsMaterial material);
    void AddController(std::string name, AnimatorController controller);

    AudioClipRef Clip(std::string_view name) const;
    PhysicsMaterialRef Material(std::string_view name) const;
    AnimatorControllerRef Controller(std::string_view name) const;
    // By kind as field readers ask: "clip", "material" or "controller"; nullptr when unknown.
    std::shared_ptr<const void> Find(std::string_view kind, std::string_view name) const;

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::map<std::string, PhysicsMaterialRef, std::less<>> materials_;
    std::map<std::string, AnimatorControllerRef, std::less<>> controllers_;
};

}  // namespace engine
