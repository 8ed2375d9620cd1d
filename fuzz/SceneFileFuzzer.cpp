// Scene files are authored outside the program: any bytes must end in a scene or a
// SceneError, never in a crash, an abort inside Box2D or a hang. A scene that passes
// the check is played for a few hundred frames, so its start and per-frame handlers
// meet the odd content too. The one-pass read from text must agree with the read
// through a document: the same model, or the same error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

bool SameObject(const engine::SceneModel::Object& a, const engine::SceneModel::Object& b) {
    if (a.id != b.id || a.name != b.name || a.tag != b.tag || a.layer != b.layer || a.active != b.active ||
        a.position != b.position || a.rotation != b.rotation || a.scale != b.scale || a.parent != b.parent ||
        a.label != b.label || a.slot != b.slot || a.components.size() != b.components.size() ||
        a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.components.size(); ++i) {
        const auto &x = a.components[i], &y = b.components[i];
        if (x.type != y.type || x.id != y.id || x.enabled != y.enabled || x.fields != y.fields || x.slot != y.slot)
            return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!SameObject(a.children[i], b.children[i])) return false;
    return true;
}

bool SameModel(const engine::SceneModel& a, const engine::SceneModel& b) {
    if (a.buildIndex != b.buildIndex || a.sceneObjects != b.sceneObjects || a.sceneComponents != b.sceneComponents ||
        a.objectSlots != b.objectSlots || a.componentSlots != b.componentSlots ||
        a.objects.size() != b.objects.size() || a.templates.size() != b.templates.size() ||
        a.templateRanges.size() != b.templateRanges.size() || a.ids.size() != b.ids.size())
        return false;
    for (std::size_t i = 0; i < a.objects.size(); ++i)
        if (!SameObject(a.objects[i], b.objects[i])) return false;
    for (std::size_t i = 0; i < a.templates.size(); ++i)
        if (!SameObject(a.templates[i], b.templates[i])) return false;
    for (std::size_t i = 0; i < a.templateRanges.size(); ++i) {
        const auto &x = a.templateRanges[i], &y = b.templateRanges[i];
        if (x.objectBegin != y.objectBegin || x.objectEnd != y.objectEnd || x.componentBegin != y.componentBegin ||
            x.componentEnd != y.componentEnd)
            return false;
    }
    for (auto x = a.ids.begin(), y = b.ids.begin(); x != a.ids.end(); ++x, ++y)
        if (x->first != y->first || x->second.kind != y->second.kind || x->second.slot != y->second.slot ||
            x->second.owner != y->second.owner || x->second.label != y->second.label)
            return false;
    return true;
}

// The model through a document, or the error it gives.
std::shared_ptr<const engine::SceneModel> ReadThroughDocument(std::string_view text, std::string& error) {
    try {
        const auto doc = engine::SceneReader::Parse(text, "fuzz.scene.json");
        return std::make_shared<const engine::SceneModel>(engine::SceneReader::Read(doc, "fuzz.scene.json"));
    } catch (const engine::SceneError& e) {
        error = e.what();
        return nullptr;
    }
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
    std::string documentError, textError;
    const auto throughDocument = ReadThroughDocument(text, documentError);
    std::shared_ptr<const engine::SceneModel> model;
    try {
        model = std::make_shared<const engine::SceneModel>(engine::SceneReader::ReadText(text, "fuzz.scene.json"));
    } catch (const engine::SceneError& e) {
        textError = e.what();
    }
    if (textError != documentError || (model && !SameModel(*model, *throughDocument))) std::abort();
    if (!model) return 0;
    try {
        const auto templates =
            engine::SceneBuilder::Check(setting.engine.System<engine::TypeRegistry>(), model, setting.assets);
        Play(model, setting.assets, templates);
    } catch (const engine::SceneError&) {
        // refused with a message: what bad input must get
    }
    return 0;
}
