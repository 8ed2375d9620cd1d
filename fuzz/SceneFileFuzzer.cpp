// Scene files are authored outside the program: any bytes must end in a scene or a
// SceneError, never in a crash, an abort inside Box2D or a hang. A scene that passes
// the check is played for a few hundred frames, so its start and per-frame handlers
// meet the odd content too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReader.h"
#include "runner/GameTypes.h"

namespace {

struct Setting {
    engine::Engine engine;
    std::shared_ptr<const engine::SceneAssets> assets;

    Setting() {
        RegisterGameTypes(engine.System<engine::TypeRegistry>());
        // The demo's assets, so fuzzed scenes can name real clips, materials and controllers.
        std::ifstream in(PLATFORMER_CONTENT_DIR "/scenes/assets.json");
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = engine::SceneReader::Parse(text.str(), "assets.json");
        assets = std::make_shared<const engine::SceneAssets>(
            engine::SceneAssets::Read(doc, "assets.json", engine.System<engine::TypeRegistry>().AssetKinds()));
    }
};

constexpr int kFramesPlayed = 300;

// Deaths and exits save; the files go to a folder of this process's own.
const std::string& DataFolder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("scene-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// A fresh engine per input, so that a crash replays from its input alone.
void Play(const std::shared_ptr<const engine::SceneModel>& model,
          const std::shared_ptr<const engine::SceneAssets>& assets,
          const std::shared_ptr<const engine::TemplatePlans>& templates) {
    engine::Engine::Settings settings;
    settings.persistentDataPath = DataFolder();
    engine::Engine engine(settings);
    auto& types = engine.System<engine::TypeRegistry>();
    RegisterGameTypes(types);
    const int index = std::max(model->buildIndex, 0);
    engine.RegisterScene(index,
                         [&](engine::Engine& e) { engine::SceneBuilder(types, model, assets, templates).Build(e); });
    engine.LoadSceneNow(index);
    for (int frame = 0; frame < kFramesPlayed; ++frame) engine.Step(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto doc = engine::SceneReader::Parse(text, "fuzz.scene.json");
        auto model = std::make_shared<const engine::SceneModel>(engine::SceneReader::Read(doc, "fuzz.scene.json"));
        const auto templates =
            engine::SceneBuilder::Check(setting.engine.System<engine::TypeRegistry>(), model, setting.assets);
        Play(model, setting.assets, templates);
    } catch (const engine::SceneError&) {
        // refused with a message: what bad input must get
    }
    return 0;
}
