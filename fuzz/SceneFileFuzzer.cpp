// Scene files are authored outside the program: any bytes must end in a scene or a
// SceneError, never in a crash, an abort inside Box2D or a hang.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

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
        assets = std::make_shared<const engine::SceneAssets>(engine::SceneAssets::Read(
            doc, "assets.json", engine.System<engine::TypeRegistry>().AssetKinds()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto doc = engine::SceneReader::Parse(text, "fuzz.scene.json");
        auto model = std::make_shared<const engine::SceneModel>(engine::SceneReader::Read(doc, "fuzz.scene.json"));
        engine::SceneBuilder::Check(setting.engine.System<engine::TypeRegistry>(), model, setting.assets);
    } catch (const engine::SceneError&) {
        // refused with a message: what bad input must get
    }
    return 0;
}
