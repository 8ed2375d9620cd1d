/*
 * Turns a folder of scene files into a checked set that an engine can load by build index. Reading
 * lists the folder, parses the optional shared assets file and then every scene file, and only
 * afterwards checks each model against the registered types on one scratch engine. Faults on the
 * way are thrown as SceneError, so a set is returned whole or not at all. Registering hands the
 * engine one callback per scene, which builds that scene from the shared model, assets and
 * templates when it is called.
 */
#include "platform/scene/SceneSet.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizationTable.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReader.h"
#include "platform/storage/FileSystem.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The name must be longer than the suffix, so a file called just the suffix is not a scene, and
// stripping the suffix never leaves an empty name.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Compares whole path components, not characters: for the folder /a/set, /a/set/x is inside, while
// /a/setting/x differs at the third component and is not. The folder itself does not count as
// inside. Both paths must be canonical, or ".." and links would defeat the comparison.
bool IsInside(const fs::path& folder, const fs::path& p) {
    auto [f, q] = std::mismatch(folder.begin(), folder.end(), p.begin(), p.end());
    return f == folder.end() && q != p.end();
}

// A file of the (canonical) folder, as listed: links are resolved when read.
struct Listed {
    std::string name;
    bool link = false;
};

// Reads folder/name, following a link only while it stays inside the folder.
std::vector<std::uint8_t> ReadInside(const fs::path& folder, const Listed& file, const std::string& label,
                                     std::size_t& budget) {
    fs::path real = folder / file.name;
    if (file.link) {
        std::error_code ec;
        real = fs::canonical(real, ec);
        if (ec) throw SceneError(label, "", "", "cannot be read: " + ec.message());
        if (!IsInside(folder, real)) throw SceneError(label, "", "", "leads outside the scene set folder");
    }
    std::string error;
    // The limit is the smaller of the per-file cap and what is left of the budget shared by the
    // whole set, so files read later may be allowed less.
    auto bytes = FileSystem::ReadAll(real.string(), std::min(SceneSet::kMaxFileBytes, budget), error);
    if (!bytes) throw SceneError(label, "", "", error);
    budget -= bytes->size();
    return std::move(*bytes);
}

// A view, not a copy: it is valid only while the bytes live. Callers pass a temporary vector,
// which lasts until the end of the full expression that parses it.
std::string_view Text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

SceneSet SceneSet::Read(const fs::path& folder, const TypeRegistry& types) {
    const std::string folderLabel = folder.string();
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec))
        throw SceneError(folderLabel, "", "", "is not a folder of scene files" + (ec ? ": " + ec.message() : ""));

    std::vector<Listed> sceneFiles;
    std::optional<Listed> assetsFile;
    // A failed increment also ends the loop, so ec has to be tested afterwards to tell a broken
    // listing from a complete one.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code linkError;  // unknown: resolved as a link would be, to be safe
        const bool link = it->is_symlink(linkError) || linkError;
        if (name == kAssetsFile)
            assetsFile = Listed{std::move(name), link};
        else if (EndsWith(name, kSceneSuffix))
            sceneFiles.push_back({std::move(name), link});
        if (sceneFiles.size() > kMaxFiles)
            throw SceneError(folderLabel, "", "", "holds more than " + std::to_string(kMaxFiles) + " scene files");
    }
    if (ec) throw SceneError(folderLabel, "", "", "cannot be listed: " + ec.message());
    // Directory order is unspecified; sorting by name makes the budget use and the first fault
    // reported the same on every run.
    std::sort(sceneFiles.begin(), sceneFiles.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });

    std::size_t budget = kMaxSetBytes;
    auto label = [&](const std::string& name) { return (folder / name).string(); };

    SceneSet set;
    // Without an assets file this stays an empty SceneAssets, so assets_ is never null in a set
    // that was read.
    auto assets = std::make_shared<SceneAssets>();
    if (assetsFile) {
        const std::string file = label(kAssetsFile);
        *assets = SceneAssets::Read(SceneReader::Parse(Text(ReadInside(root, *assetsFile, file, budget)), file), file,
                                    types.AssetKinds());
    }
    set.assets_ = assets;

    // Remembers which file claimed each index, so that a duplicate can be reported with both file
    // names.
    std::map<int, std::string> fileOfIndex;
    std::vector<std::shared_ptr<const SceneModel>> models;
    for (const Listed& listed : sceneFiles) {
        const std::string file = label(listed.name);
        auto model =
            std::make_shared<SceneModel>(SceneReader::ReadText(Text(ReadInside(root, listed, file, budget)), file));
        if (model->buildIndex < 0) throw SceneError(file, "", "buildIndex", "a scene file names its build index");
        auto [other, added] = fileOfIndex.emplace(model->buildIndex, file);
        if (!added)
            throw SceneError(file, "", "buildIndex",
                             "build index " + std::to_string(model->buildIndex) + " is also used by " + other->second);
        models.push_back(std::move(model));
    }
    // The engine boots into scene 0: a set without it cannot be played at all.
    if (!fileOfIndex.count(0))
        throw SceneError(folderLabel, "", "",
                         sceneFiles.empty() ? "holds no scene files (NAME" + std::string(kSceneSuffix) +
                                                  "); a scene set needs its start-up scene, build index 0"
                                            : "has no start-up scene: no scene file names build index 0");
    // One scratch engine for every scene: its physics world and systems are made once.
    Engine scratch;
    scratch.BeginCreationGroup();
    for (auto& model : models) {
        // Check needs the model and the set's assets, so it runs before the model is moved into
        // the set and after assets_ is assigned.
        auto templates = SceneBuilder::Check(types, model, set.assets_, scratch);
        set.scenes_.push_back({std::move(model), std::move(templates)});
    }
    std::sort(set.scenes_.begin(), set.scenes_.end(),
              [](const Scene& a, const Scene& b) { return a.model->buildIndex < b.model->buildIndex; });
    return set;
}

void SceneSet::RegisterWith(Engine& engine) const {
    // The set's translated texts serve every scene of it.
    if (auto table = assets_->Get<LocalizationTable>(LocalizationTable::kAssetName))
        engine.System<Localization>().SetTable(std::move(table));
    for (const Scene& scene : scenes_) {
        // The callback holds its own copy of the scene entry and a share of the assets, so it may
        // run after this set is gone. Load depends on that, as its set is a local.
        engine.RegisterScene(scene.model->buildIndex, [scene, assets = assets_](Engine& e) {
            SceneBuilder builder(e.System<TypeRegistry>(), scene.model, assets, scene.templates);
            try {
                builder.Build(e);
            } catch (const SceneError& error) {
                // A scene that fails to build is logged here; a SceneError does not travel on into
                // the engine's loading code.
                e.GetLog().Write(Log::Level::Error, error.what());
            }
        });
    }
}

// Maps each build index to its file name without folder or suffix.
std::map<int, std::string> SceneSet::SceneNames() const {
    std::map<int, std::string> names;
    for (const Scene& scene : scenes_) {
        const auto& model = scene.model;
        std::string name = fs::path(model->file).filename().string();
        if (EndsWith(name, kSceneSuffix)) name.resize(name.size() - std::string_view(kSceneSuffix).size());
        names.emplace(model->buildIndex, std::move(name));
    }
    return names;
}

// Nothing is registered until the entire folder has been read and checked, so a fault in one file
// leaves the engine's scenes as they were. The message is logged in any case; error may be null
// and is left untouched on success.
bool SceneSet::Load(Engine& engine, const fs::path& folder, std::string* error) {
    try {
        SceneSet set = Read(folder, engine.System<TypeRegistry>());
        set.RegisterWith(engine);
        return true;
    } catch (const std::exception& e) {
        engine.GetLog().Write(Log::Level::Error, e.what());
        if (error) *error = e.what();
        return false;
    }
}

// Ascending, because Read sorts the scenes by build index.
std::vector<int> SceneSet::BuildIndices() const {
    std::vector<int> out;
    for (const Scene& scene : scenes_) out.push_back(scene.model->buildIndex);
    return out;
}

}  // namespace engine
