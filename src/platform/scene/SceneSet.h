#pragma once
// A scene set: a folder of scene files (NAME.scene.json, one scene each, naming
// its build index; format in SceneReader.h) and an optional assets.json of shared
// assets (SceneAssets.h). Other files of the folder are left alone, subfolders
// are not read.
//
// Read checks every file up front, each scene by building it (and one copy of
// each of its templates) into a scratch engine, one for the whole set, whose
// creation group never closes, so no handler runs; only a wholly good set
// registers its scenes.
// Files are read only from inside the folder (links are followed and must stay
// in it), at most kMaxFileBytes each and kMaxSetBytes together.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneModel.h"
#include "platform/scene/TemplatePlan.h"

namespace engine {

class Engine;
class TypeRegistry;

class SceneSet {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
    static constexpr std::size_t kMaxSetBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxFiles = 1000;
    static constexpr const char* kSceneSuffix = ".scene.json";
    static constexpr const char* kAssetsFile = "assets.json";

    // Reads and checks the folder against the registered types; throws SceneError.
    static SceneSet Read(const std::filesystem::path& folder, const TypeRegistry& types);
    // Registers one scene per build index; each load builds through SceneBuilder.
    void RegisterWith(Engine& engine) const;
    // Read with the engine's types, then RegisterWith. A fault is written as an error
    // line (and into error, when given), and nothing is registered.
    static bool Load(Engine& engine, const std::filesystem::path& folder, std::string* error = nullptr);

    // In ascending order.
    std::vector<int> BuildIndices() const;
    // Each scene's name, by build index: its file name without the suffix.
    std::map<int, std::string> SceneNames() const;
    const SceneAssets& Assets() const { return *assets_; }

private:
    SceneSet() = default;

    std::shared_ptr<const SceneAssets> assets_;
    struct Scene {
        std::shared_ptr<const SceneModel> model;
        std::shared_ptr<const TemplatePlans> templates;  // decoded by the check
    };
    std::vector<Scene> scenes_;  // ascending build index
};

}  // namespace engine
