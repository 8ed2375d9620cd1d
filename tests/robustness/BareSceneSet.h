#pragma once
// Writes a one-scene set to a folder and loads it with every type that scene files may name.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/scene/SceneSet.h"
#include "runner/GameTypes.h"

namespace robustness {

// A level's player, complete, on the ground layer's floor.
inline nlohmann::json PlayerObjects() {
    return nlohmann::json::parse(R"([
        {"name": "Floor", "tag": "Ground", "layer": 6, "position": [0, -0.5],
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1]}}]},
        {"name": "Player", "tag": "Player", "layer": 8, "position": [0, 0.5], "components": [
            {"type": "Rigidbody", "fields": {"gravityScale": 2}},
            {"type": "BoxCollider", "fields": {"size": [1, 1]}},
            {"type": "Animator"},
            {"type": "PlayerInput"},
            {"type": "Player", "fields": {"groundLayerMask": [6], "moveSpeed": 300, "jumpSpeed": 10,
                                          "coyoteSeconds": 0.1, "dashSpeed": 12}}]}
    ])");
}

// Writes folder/scene.scene.json with these objects as scene buildIndex (and the
// assets file, when given; and an empty start-up scene, which every set needs, when
// buildIndex is another), then loads the set into the engine. Returns the load error,
// empty when it loaded.
inline std::string LoadOneScene(engine::Engine& engine, const std::filesystem::path& folder,
                                const nlohmann::json& objects, int buildIndex = 0,
                                const nlohmann::json& assets = nullptr) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!assets.is_null()) std::ofstream(folder / "assets.json") << assets.dump(1);
    const nlohmann::json scene = {{"buildIndex", buildIndex}, {"objects", objects}};
    std::ofstream(folder / "scene.scene.json") << scene.dump(1);
    if (buildIndex != 0)
        std::ofstream(folder / "startup.scene.json")
            << nlohmann::json{{"buildIndex", 0}, {"objects", nlohmann::json::array()}}.dump(1);
    RegisterGameTypes(engine.System<engine::TypeRegistry>());
    std::string error;
    engine::SceneSet::Load(engine, folder, &error);
    return error;
}

}  // namespace robustness
