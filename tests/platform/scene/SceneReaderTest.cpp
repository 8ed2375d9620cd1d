// A scene file read from its text in one pass gives what parsing it into a document
// and reading that gives: the same model for a good file, the same error for a bad one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Compares a whole subtree by calling itself for each child. The traces nest with the calls, so a
// failure deep down prints the labels of the objects above it too.
void ExpectSameObject(const SceneModel::Object& a, const SceneModel::Object& b) {
    SCOPED_TRACE(a.label);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.position, b.position);
    // EXPECT_EQ allows no tolerance: both ways must turn the same digits into exactly the same
    // number.
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.slot, b.slot);
    // The loop below indexes both lists with one counter, so a difference in size must stop here.
    // ASSERT_EQ returns from this call only; the caller goes on with its next object.
    ASSERT_EQ(a.components.size(), b.components.size());
    for (std::size_t i = 0; i < a.components.size(); ++i) {
        const SceneModel::Component &x = a.components[i], &y = b.components[i];
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.enabled, y.enabled);
        EXPECT_EQ(x.fields, y.fields);
        EXPECT_EQ(x.slot, y.slot);
    }
    ASSERT_EQ(a.children.size(), b.children.size());
    for (std::size_t i = 0; i < a.children.size(); ++i) ExpectSameObject(a.children[i], b.children[i]);
}

// Besides the object trees this compares the totals, the slot counts, the template ranges and the
// id table, so a reader that gives the right objects in the wrong slots still fails.
void ExpectSameModel(const SceneModel& a, const SceneModel& b) {
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.buildIndex, b.buildIndex);
    EXPECT_EQ(a.sceneObjects, b.sceneObjects);
    EXPECT_EQ(a.sceneComponents, b.sceneComponents);
    EXPECT_EQ(a.objectSlots, b.objectSlots);
    EXPECT_EQ(a.componentSlots, b.componentSlots);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i) ExpectSameObject(a.objects[i], b.objects[i]);
    ASSERT_EQ(a.templates.size(), b.templates.size());
    for (std::size_t i = 0; i < a.templates.size(); ++i) ExpectSameObject(a.templates[i], b.templates[i]);
    ASSERT_EQ(a.templateRanges.size(), b.templateRanges.size());
    for (std::size_t i = 0; i < a.templateRanges.size(); ++i) {
        EXPECT_EQ(a.templateRanges[i].objectBegin, b.templateRanges[i].objectBegin);
        EXPECT_EQ(a.templateRanges[i].objectEnd, b.templateRanges[i].objectEnd);
        EXPECT_EQ(a.templateRanges[i].componentBegin, b.templateRanges[i].componentBegin);
        EXPECT_EQ(a.templateRanges[i].componentEnd, b.templateRanges[i].componentEnd);
    }
    // Equal sizes keep y from running past its end in the loop below, which tests only x.
    ASSERT_EQ(a.ids.size(), b.ids.size());
    // Both tables are walked in step, which relies on equal contents being iterated in the same
    // order. If ids became a container without a fixed order, each key would have to be looked up
    // instead.
    for (auto x = a.ids.begin(), y = b.ids.begin(); x != a.ids.end(); ++x, ++y) {
        EXPECT_EQ(x->first, y->first);
        EXPECT_EQ(x->second.kind, y->second.kind);
        EXPECT_EQ(x->second.slot, y->second.slot);
        EXPECT_EQ(x->second.owner, y->second.owner);
        EXPECT_EQ(x->second.label, y->second.label);
    }
}

// Reads text both ways and expects the same model or the same error.
void ExpectReadAlike(const std::string& text) {
    // Only the first 200 characters go into the trace, since bundled scenes and the nested texts
    // can be very long.
    SCOPED_TRACE(text.substr(0, 200));
    // Both ways get the same file name, because it is part of the model and a difference would
    // show up as a false mismatch.
    const std::string file = "a.scene.json";
    std::string slowError, fastError;
    SceneModel slow, fast;
    try {
        // Here the whole text is parsed before anything is read, so a malformed file fails in
        // Parse whatever faults come earlier in it. The one-pass reader must give the same answer:
        // in {"objects": [{"id": "a", "layer": 32}] it meets the bad layer first, but has to
        // report the missing brace.
        slow = SceneReader::Read(SceneReader::Parse(text, file), file);
    } catch (const SceneError& e) {
        slowError = e.what();
    }
    try {
        fast = SceneReader::ReadText(text, file);
    } catch (const SceneError& e) {
        fastError = e.what();
    }
    // Also fails when just one way refuses the file, as the other error is then still empty. The
    // test asks only for agreement; it does not state which error is expected.
    EXPECT_EQ(fastError, slowError);
    // After a throw the model was never assigned, so models are compared only when both ways
    // succeeded.
    if (slowError.empty() && fastError.empty()) ExpectSameModel(fast, slow);
}

TEST(SceneReaderTest, BundledScenesReadAlike) {
    int files = 0;
    // Looks at the folder itself, not at its subfolders.
    for (const auto& entry : fs::directory_iterator(fs::path(PLATFORMER_CONTENT_DIR) / "scenes")) {
        const std::string name = entry.path().filename().string();
        // The suffix is 11 characters long. The size must be tested first: for a shorter name such
        // as "a.json", 6 - 11 wraps round to a huge unsigned number and substr would throw.
        if (name.size() < 11 || name.substr(name.size() - 11) != ".scene.json") continue;
        // Binary mode hands over the bytes as they are on disk, without line ending conversion.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ExpectReadAlike(text.str());
        ++files;
    }
    // Without this the test would pass when the folder holds no scene file at all.
    EXPECT_GT(files, 0);
}

TEST(SceneReaderTest, GoodFilesInAnyKeyOrderReadAlike) {
    // Moving keys about matters because the one-pass reader meets the parts in file order, while
    // labels, slots and ids must still come out as they do from the parsed document. One case
    // names a parent that appears only later in the file, and another uses 2147483647, the largest
    // 32-bit build index.
    const std::vector<std::string> cases = {
        R"({})",
        R"({"buildIndex": 3})",
        R"({"objects": []})",
        // Unnamed objects are labelled by their place.
        R"({"objects": [{"components": [{"type": "A"}]}, {"name": "N", "components": [{"type": "C"}], "children": [
            {"components": [{"type": "C", "fields": {"x": [1, {"y": null}], "z": "s"}}],
             "children": [{"tag": "T", "components": [{"type": "B", "id": "b", "enabled": false}]}]}]}]})",
        R"({"buildIndex": 2, "objects": [{"id": "o", "rotation": -45.5, "layer": 31, "active": false}],
            "templates": [{"id": "t", "scale": [2, 3], "components": [{"type": "A", "fields": {"o": {"object": "tc"}}}],
                           "children": [{"id": "tc", "position": [1, 2, 3]}, {"name": "u"}]}, {"id": "t2"}]})",
        // Children before components, templates before objects.
        R"({"objects": [{"components": [{"type": "A"}]}, {"name": "N", "children": [
            {"children": [{"tag": "T", "components": [{"type": "B", "id": "b", "enabled": false}]}],
             "components": [{"type": "C", "fields": {"x": [1, {"y": null}], "z": "s"}}]}]}]})",
        // Templates before objects.
        R"({"templates": [{"id": "t", "scale": [2, 3], "children": [{"id": "tc", "position": [1, 2, 3]}],
                           "components": [{"type": "A", "id": "ta", "fields": {"o": {"object": "tc"}}}]}],
            "objects": [{"id": "o", "rotation": -45.5, "layer": 31, "active": false,
                         "components": [{"fields": {}, "type": "B"}]}],
            "buildIndex": 2147483647})",
        R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "position": [0.5, -1e3]},
                        {"id": "c", "name": "", "scale": [1, 1, 0]}]})",
        R"({"templates": [{"id": "one"}, {"id": "two", "components": [{"type": "X"}]}]})",
    };
    for (const std::string& text : cases) ExpectReadAlike(text);
}

TEST(SceneReaderTest, BadFilesAreRefusedAlike) {
    // Several values sit just past a limit that the good files touch: layer 32 against 31, build
    // index 2147483648 against 2147483647. 1e39 fits a double but not a 32-bit float. The last
    // text has more than one fault, so it also checks that both ways pick the same one to report.
    const std::vector<std::string> cases = {
        "",
        "[]",
        "7",
        R"({"objects": [{"id": "a", "layer": 32}])",  // malformed after a fault
        R"({"objects": [{"id": "a", "layer": 32}]})",
        R"({"objects": [{"id": "a", "layer": -1}]})",
        R"({"objects": [{"id": "a", "layer": 1.0}]})",
        R"({"buildIndex": -1})",
        R"({"buildIndex": 2147483648})",
        R"({"buildIndex": 1.5})",
        R"({"buildIndex": 1, "buildIndex": 2})",
        R"({"colour": 1})",
        R"({"objects": {}})",
        R"({"objects": [1]})",
        R"({"objects": [{"nmae": "x"}]})",
        R"({"objects": [{"id": ""}]})",
        R"({"objects": [{"id": 1}]})",
        R"({"objects": [{"name": 1}]})",
        R"({"objects": [{"tag": ""}]})",
        R"({"objects": [{"active": 1}]})",
        R"({"objects": [{"position": [1]}]})",
        R"({"objects": [{"position": [1, 2, 3, 4]}]})",
        R"({"objects": [{"position": [1, "2"]}]})",
        R"({"objects": [{"scale": [1, 1e39]}]})",
        R"({"objects": [{"rotation": "0"}]})",
        R"({"objects": [{"id": "a", "id": "b"}]})",
        R"({"objects": [{"id": "a"}, {"id": "a"}]})",
        R"({"objects": [{"id": "a", "components": [{"type": "T", "id": "a"}]}]})",
        R"({"objects": [{"parent": "nobody"}]})",
        R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
        R"({"objects": [{"id": "a", "parent": "a"}]})",
        R"({"objects": [{"children": [{"id": "c", "parent": "x"}]}]})",
        R"({"objects": [{"components": [{"id": "c"}]}]})",
        R"({"objects": [{"components": [{"type": ""}]}]})",
        R"({"objects": [{"components": [{"type": "T", "enabled": 0}]}]})",
        R"({"objects": [{"components": [{"type": "T", "fields": []}]}]})",
        R"({"objects": [{"components": [{"type": "T", "fields": {"a": 1, "a": 2}}]}]})",
        R"({"objects": [{"components": [{"type": "T", "colour": 1}]}]})",
        R"({"objects": [{"components": [1]}]})",
        R"({"objects": [{"components": {}}]})",
        R"({"objects": [{"children": [1]}]})",
        R"({"templates": [{"name": "no id"}]})",
        R"({"templates": [{"id": "t", "position": [0, 0]}]})",
        R"({"templates": [{"id": "t", "rotation": 0}]})",
        R"({"templates": [{"id": "t", "parent": "o"}], "objects": [{"id": "o"}]})",
        R"({"templates": [{"id": "t"}], "objects": [{"id": "o", "parent": "t"}]})",
        R"({"objects": [{"id": "a", "layer": 40, "name": 5}], "buildIndex": -3})",
    };
    // Repeated keys are a special case here: a parsed JSON object keeps one value per key, so the
    // repetition can be noticed only while the text is being parsed.
    for (const std::string& text : cases) ExpectReadAlike(text);
}

TEST(SceneReaderTest, DeepFilesAreRefusedAlike) {
    std::string nested = "0";
    // Wraps the 0 in one array more than the limit, so the arrays alone exceed it, whatever the
    // levels around them add.
    for (int i = 0; i < SceneReader::kMaxJsonDepth + 1; ++i) nested = "[" + nested + "]";
    ExpectReadAlike(R"({"objects": [{"components": [{"type": "T", "fields": {"v": )" + nested + "}}]}]}");
    std::string deepObjects = R"({"id": "leaf"})";
    // With the leaf this makes one object more than kMaxHierarchyDepth in a single line of
    // descent. Each wrap adds one level of hierarchy but two of JSON nesting, an object and an
    // array.
    for (int i = 0; i < SceneReader::kMaxHierarchyDepth; ++i) deepObjects = R"({"children": [)" + deepObjects + "]}";
    ExpectReadAlike(R"({"objects": [)" + deepObjects + "]}");
    // Builds an equally deep hierarchy from a flat list: p1 names p0 as its parent, p2 names p1,
    // and so on. The JSON stays shallow, so the depth can be found only by following the parent
    // ids.
    std::string deepParents = R"({"objects": [{"id": "p0"})";
    for (int i = 1; i <= SceneReader::kMaxHierarchyDepth; ++i)
        deepParents += R"(, {"id": "p)" + std::to_string(i) + R"(", "parent": "p)" + std::to_string(i - 1) + R"("})";
    ExpectReadAlike(deepParents + "]}");
}

}  // namespace
