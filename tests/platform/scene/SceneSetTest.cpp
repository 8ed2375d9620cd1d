/*
 * Checks that loading a folder of scene files registers all its scenes or none, and that a refusal
 * says where the fault lies. The tests write files into a scenes folder under the fixture's data
 * directory, then call SceneSet::Read, which throws SceneError, or SceneSet::Load, which returns
 * false and fills in an error text. The result is judged by the scenes the engine knows, its
 * object count and its log. Probe behaviours write to a shared journal, which shows whether
 * checking a set ran any handler.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneProbes.h"
#include "platform/scene/SceneSet.h"

using namespace engine;
using namespace scene_probes;
namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Theme gives no length, and the first test expects it to be read as 1. Jump is the clip the level
// scene asks for by name.
const char* const kAssets = R"({
    "clips": [{"name": "Jump", "length": 0.25}, {"name": "Theme"}],
    "materials": [{"name": "Ice", "friction": 0, "bounciness": 0.5}],
    "controllers": [{"name": "Door", "states": [{"name": "Shut", "length": 1}]}]
})";

// Uses build index 0, the one a set cannot do without, so this file can stand as the good one
// beside a faulty one.
const char* const kStartScene = R"({"buildIndex": 0, "objects": [
    {"id": "boot", "name": "Boot", "components": [{"type": "Watcher", "fields": {"number": 10}}]}
]})";

// Covers the kinds of reference: a clip by name, a template by id, an object that comes later in
// the file, a parent by id, and a template field that points at a scene object. It makes two
// objects when loaded; the bullet exists only once instantiated.
const char* const kLevelScene = R"({"buildIndex": 4,
  "objects": [
    {"id": "hero", "name": "Hero", "components": [{"type": "Watcher", "fields": {
        "number": 4, "clip": "Jump", "shot": {"template": "bullet"}, "friendObject": {"object": "goal"}}}]},
    {"id": "goal", "name": "Goal", "parent": "hero", "position": [2, 0]}
  ],
  "templates": [{"id": "bullet", "name": "Bullet", "components": [{"type": "Shot", "fields": {"owner": {"object": "hero"}}}]}]
})";

class SceneSetTest : public testing_support::EngineFixture {
protected:
    // The journal is one static list for the whole process, so entries from earlier tests must be
    // cleared. The probes must be registered before a set is read, because an unknown component
    // type is refused.
    SceneSetTest() : folder(fs::path(DataDir()) / "scenes") {
        Journal().clear();
        RegisterProbes(engine());
        fs::create_directories(folder);
    }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it. It does not create folders; the one in path must already exist.
    void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    void WriteAll(const Files& files) {
        for (const auto& [name, text] : files) Write(folder / name, text);
    }

    fs::path folder;
};

TEST_F(SceneSetTest, RegistersEverySceneOfTheFolderByItsBuildIndexWithoutRunningAnything) {
    // The text file and the draft are not valid scenes, so the load succeeds only if files without
    // the .scene.json ending are passed over. assets.json is still read, as the clip below shows.
    WriteAll({{"assets.json", kAssets},
              {"start.scene.json", kStartScene},
              {"level.scene.json", kLevelScene},
              {"notes.txt", "not a scene"},
              {"draft.json", "{ not even json"}});
    fs::create_directories(folder / "old");
    // Has the right ending but malformed content, and would make the load fail if subfolders were
    // searched.
    Write(folder / "old" / "broken.scene.json", "{");

    std::string error;
    ASSERT_TRUE(SceneSet::Load(engine(), folder, &error)) << error;
    EXPECT_TRUE(engine().HasScene(0));
    EXPECT_TRUE(engine().HasScene(4));
    EXPECT_FALSE(engine().HasScene(1));
    EXPECT_EQ(engine().ObjectCount(), 0u);
    EXPECT_TRUE(Journal().empty()) << "checking the set ran a handler";

    engine().LoadSceneNow(4);
    GameObject* hero = engine().FindObjectByName("Hero");
    ASSERT_NE(hero, nullptr);
    auto* watcher = hero->GetComponent<Watcher>();
    const engine::Handle firstWatcher = watcher->GetHandle();  // its memory may be reused later
    // Awake copies number into this member, which starts at -1, so 4 proves that the fields were
    // filled in before Awake ran.
    EXPECT_EQ(watcher->numberAtAwake, 4);
    ASSERT_NE(watcher->clip, nullptr);
    EXPECT_EQ(watcher->clip->name, "Jump");
    EXPECT_EQ(watcher->clip->length, 0.25f);
    EXPECT_EQ(watcher->friendObject->Parent(), hero);
    ASSERT_NE(watcher->shot, nullptr);
    GameObject& bullet = engine().Instantiate(*watcher->shot, {1, 1, 0});
    // The owner in the copy points to the living hero of the scene, although the template was
    // written with an id.
    EXPECT_EQ(bullet.GetComponent<Shot>()->owner.get(), hero);

    // Loading the scene again builds fresh objects from the same files.
    engine().LoadScene(4);
    // LoadScene is followed by a frame before the new objects are looked up, where LoadSceneNow
    // above needed none.
    Frames(1);
    GameObject* again = engine().FindObjectByName("Hero");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetComponent<Watcher>()->GetHandle(), firstWatcher);
    // Hero and Goal only: the old pair and the bullet made from the first load are gone.
    EXPECT_EQ(engine().ObjectCount(), 2u);
    GameObject& second = engine().Instantiate(*again->GetComponent<Watcher>()->shot, {0, 0, 0});
    // The template belongs to the new load as well, so its copies refer to the new hero and not to
    // the destroyed one.
    EXPECT_EQ(second.GetComponent<Shot>()->owner.get(), again);

    // Reading takes just the folder and the type registry, so the set can be inspected without
    // registering its scenes.
    SceneSet set = SceneSet::Read(folder, engine().System<TypeRegistry>());
    EXPECT_EQ(set.BuildIndices(), (std::vector<int>{0, 4}));
    EXPECT_EQ(set.Assets().Get<PhysicsMaterial>("Ice")->bounciness, 0.5f);
    EXPECT_EQ(set.Assets().Get<AudioClip>("Theme")->length, 1.0f);
    EXPECT_NE(set.Assets().Get<AnimatorController>("Door"), nullptr);
}

struct BadSet {
    const char* what;
    Files files;
    const char* file;  // the file the error names
    // The label as errors print it: the quoted id if there is one, otherwise the quoted name with
    // its place, as in "Kid" (objects[1].children[0]). In the assets file it is the kind and name,
    // as in clip "Jump".
    const char* object;
    const char* field;
    // Compared as a prefix, so a case can stop before text it does not want to fix, such as the
    // JSON library's wording or the path of another file.
    const char* message;  // the start of the message
};

TEST_F(SceneSetTest, AFaultyFileNamesItselfTheObjectAndTheFieldAndNoSceneIsRegistered) {
    // The 120 arrays lie inside one object, which makes 121 levels, past the 100 the error names.
    const std::string deep = [] {
        std::string text = R"({"buildIndex": 1, "objects": )";
        for (int i = 0; i < 120; ++i) text += "[";
        for (int i = 0; i < 120; ++i) text += "]";
        return text + "}";
    }();
    // These files are written next to good.scene.json, and some cases depend on it. The dangling
    // reference asks for "boot", an id that exists there, which shows that ids do not reach across
    // files. The duplicate build index clashes with its 0, and the error is expected to name
    // zz.scene.json, the later name, as the one at fault. The oversized file is valid JSON
    // followed by kMaxFileBytes spaces, so only its size can be the reason for refusing it.
    const BadSet cases[] = {
        {"malformed JSON",
         {{"bad.scene.json", R"({"buildIndex": 1, "objects": [})"}},
         "bad.scene.json",
         "",
         "",
         "malformed JSON: "},
        {"number beyond any type",
         {{"bad.scene.json", R"({"buildIndex": 1e999})"}},
         "bad.scene.json",
         "",
         "",
         "malformed JSON: number overflow parsing '1e999'"},
        {"not UTF-8",
         {{"bad.scene.json", "{\"buildIndex\": 1, \"objects\": [{\"name\": \"\xff\"}]}"}},
         "bad.scene.json",
         "",
         "",
         "malformed JSON: "},
        {"unknown type",
         {{"bad.scene.json", R"({"buildIndex": 1, "objects": [{"id": "hero", "components": [{"type": "Hero"}]}]})"}},
         "bad.scene.json",
         "\"hero\"",
         "components[0].type",
         "no component type is named \"Hero\""},
        {"unknown field",
         {{"bad.scene.json",
           R"({"buildIndex": 1, "objects": [{"id": "hero", "components": [{"type": "Watcher", "fields": {"numbr": 1}}]}]})"}},
         "bad.scene.json",
         "\"hero\"",
         "Watcher.numbr",
         "Watcher has no such field"},
        {"wrong value type",
         {{"bad.scene.json",
           R"({"buildIndex": 1, "objects": [{"id": "hero", "components": [{"type": "Watcher", "fields": {"number": 1.5}}]}]})"}},
         "bad.scene.json",
         "\"hero\"",
         "Watcher.number",
         "expected a whole number"},
        {"dangling reference",
         {{"bad.scene.json",
           R"({"buildIndex": 1, "objects": [{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendObject": {"object": "boot"}}}]}]})"}},
         "bad.scene.json",
         "\"hero\"",
         "Watcher.friendObject",
         "nothing in this file has the id \"boot\""},
        {"bad field in a template",
         {{"bad.scene.json",
           R"({"buildIndex": 1, "templates": [{"id": "bullet", "components": [{"type": "Shot", "fields": {"owner": {"object": "x"}}}]}]})"}},
         "bad.scene.json",
         "\"bullet\"",
         "Shot.owner",
         "nothing in this file has the id \"x\""},
        {"missing asset",
         {{"bad.scene.json",
           R"({"buildIndex": 1, "objects": [{"id": "hero", "components": [{"type": "Watcher", "fields": {"clip": "Jumps"}}]}]})"}},
         "bad.scene.json",
         "\"hero\"",
         "Watcher.clip",
         "no clip is named \"Jumps\" among the shared assets"},
        {"duplicate id",
         {{"bad.scene.json", R"({"buildIndex": 1, "objects": [{"id": "a"}, {"id": "a"}]})"}},
         "bad.scene.json",
         "\"a\"",
         "id",
         "the id \"a\" is also used by object \"a\""},
        {"duplicate build index",
         {{"zz.scene.json", R"({"buildIndex": 0})"}},
         "zz.scene.json",
         "",
         "buildIndex",
         "build index 0 is also used by "},
        {"no build index",
         {{"bad.scene.json", R"({"objects": []})"}},
         "bad.scene.json",
         "",
         "buildIndex",
         "a scene file names its build index"},
        {"key given twice",
         {{"bad.scene.json", R"({"buildIndex": 1, "objects": [{"id": "a", "id": "b"}]})"}},
         "bad.scene.json",
         "\"a\"",
         "id",
         "the key \"id\" appears twice in one object"},
        // Named by the object it lies in, even when the object's id comes after it.
        {"key given twice in a child's fields",
         {{"bad.scene.json", R"({"buildIndex": 1, "objects": [{"id": "x"}, {"children": [{"name": "Kid",
             "components": [{"type": "Watcher", "fields": {"clip": "Jump", "clip": "Jump"}}]}], "id": "top"}]})"}},
         "bad.scene.json",
         "\"Kid\" (objects[1].children[0])",
         "components[0].fields.clip",
         "the key \"clip\" appears twice in one object"},
        {"key given twice in a template",
         {{"bad.scene.json", R"({"buildIndex": 1, "templates": [{"id": "t", "tag": "A", "tag": "B"}]})"}},
         "bad.scene.json",
         "\"t\"",
         "tag",
         "the key \"tag\" appears twice in one object"},
        {"key given twice outside any object",
         {{"bad.scene.json", R"({"buildIndex": 1, "buildIndex": 2})"}},
         "bad.scene.json",
         "",
         "buildIndex",
         "the key \"buildIndex\" appears twice in one object"},
        {"nested too deep", {{"bad.scene.json", deep}}, "bad.scene.json", "", "", "values are nested deeper than 100"},
        {"too large",
         {{"big.scene.json", R"({"buildIndex": 1})" + std::string(SceneSet::kMaxFileBytes, ' ')}},
         "big.scene.json",
         "",
         "",
         ""},
        {"bad clip",
         {{"assets.json", R"({"clips": [{"name": "Jump", "length": -1}]})"}},
         "assets.json",
         "clip \"Jump\"",
         "length",
         "expected a number from 0"},
        {"clip named twice",
         {{"assets.json", R"({"clips": [{"name": "Jump"}, {"name": "Jump"}]})"}},
         "assets.json",
         "clip \"Jump\"",
         "name",
         "another clip has this name"},
        {"bad controller",
         {{"assets.json",
           R"({"controllers": [{"name": "Door", "states": [{"name": "Shut", "length": 1, "lopo": true}]}]})"}},
         "assets.json",
         "controller \"Door\"",
         "",
         "animator controller: states[0].lopo: unknown key"},
        {"assets not an object",
         {{"assets.json", "[]"}},
         "assets.json",
         "",
         "",
         "the assets file holds one JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied so that faulty files from the previous case cannot cause this
        // one's error.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Supplies build index 0, so the set is not refused merely for lacking its start-up scene.
        WriteAll({{"good.scene.json", kStartScene}});
        WriteAll(c.files);
        try {
            SceneSet::Read(folder, engine().System<TypeRegistry>());
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.File(), (folder / c.file).string());
            EXPECT_EQ(e.ObjectLabel(), c.object);
            EXPECT_EQ(e.Field(), c.field);
            // rfind with position 0 can match only at the very start, so this tests for a prefix.
            EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << e.Message();
        }
        // Cleared for each case, because exactly one line, the error that Load also returns, is
        // expected below.
        engine().GetLog().Clear();
        std::string error;
        EXPECT_FALSE(SceneSet::Load(engine(), folder, &error));
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        // Protects the two lookups of element 0 that follow; on failure it ends the whole test,
        // not just this case.
        ASSERT_EQ(engine().GetLog().Lines().size(), 1u);
        EXPECT_EQ(engine().GetLog().Lines()[0].text, error);
        EXPECT_EQ(engine().GetLog().Lines()[0].level, Log::Level::Error);
        EXPECT_FALSE(engine().HasScene(0)) << "the good file of a faulty set was registered";
        EXPECT_EQ(engine().ObjectCount(), 0u);
    }
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneSetTest, FilesAreReadOnlyFromInsideTheFolder) {
    WriteAll({{"good.scene.json", kStartScene}});
    const fs::path outside = fs::path(DataDir()) / "outside.scene.json";
    Write(outside, R"({"buildIndex": 7})");
    // The link has a scene file's name and leads to valid content with an unused build index, so
    // only its target's place outside the folder can be the cause.
    fs::create_symlink(outside, folder / "away.scene.json");

    std::string error;
    EXPECT_FALSE(SceneSet::Load(engine(), folder, &error));
    // The error names the link in the folder, not the file it leads to.
    EXPECT_EQ(error, (folder / "away.scene.json").string() + ": leads outside the scene set folder");
    EXPECT_FALSE(engine().HasScene(7));
    EXPECT_FALSE(engine().HasScene(0));

    // A link that stays inside is followed.
    fs::remove(folder / "away.scene.json");
    fs::create_directories(folder / "shared");
    // Without the .scene.json ending, and in a subfolder, this file can be found only through the
    // link.
    Write(folder / "shared" / "level", R"({"buildIndex": 7})");
    fs::create_symlink(folder / "shared" / "level", folder / "level.scene.json");
    EXPECT_TRUE(SceneSet::Load(engine(), folder, &error)) << error;
    EXPECT_TRUE(engine().HasScene(7));
}

TEST_F(SceneSetTest, ASetWithoutTheStartUpSceneIsRefusedNamingWhatIsMissing) {
    // The level scene is valid in itself, so in the first case only the missing index 0 counts
    // against the set. The second holds a proper start scene as level.json, which shows that the
    // ending decides and not the content.
    struct Case {
        const char* what;
        Files files;
        const char* message;
    } cases[] = {
        {"no scene 0",
         {{"level.scene.json", kLevelScene}, {"notes.txt", "{}"}},
         ": has no start-up scene: no scene file names build index 0"},
        {"no scene files",
         {{"level.json", kStartScene}},
         ": holds no scene files (NAME.scene.json); a scene set needs its start-up scene, build index 0"},
        {"empty folder",
         {},
         ": holds no scene files (NAME.scene.json); a scene set needs its start-up scene, build index 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(c.files);
        engine().GetLog().Clear();
        std::string error;
        EXPECT_FALSE(SceneSet::Load(engine(), folder, &error));
        EXPECT_EQ(error, folder.string() + c.message);
        // Index 4 must stay unregistered even though its own file has no fault.
        EXPECT_FALSE(engine().HasScene(4));
    }
}

TEST_F(SceneSetTest, AFolderThatCannotBeReadIsAnError) {
    std::string error;
    EXPECT_FALSE(SceneSet::Load(engine(), folder / "missing", &error));
    EXPECT_EQ(error.rfind((folder / "missing").string() + ": is not a folder of scene files", 0), 0u) << error;
    // Here the path exists but is a plain file, which must be refused just like a missing folder.
    Write(folder / "file", "");
    EXPECT_FALSE(SceneSet::Load(engine(), folder / "file", &error));
}

}  // namespace
