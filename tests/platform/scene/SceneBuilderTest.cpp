/*
 * Builds small scenes from JSON text and checks the objects that come out, or the SceneError that
 * refuses them. Building falls into stages the tests rely on: the document is checked as a whole,
 * objects and components are made, fields and references are set, and only then do creation
 * handlers run. Probe components record what they saw on waking, and a shared journal records in
 * which order. Templates stay out of the scene until Instantiate copies them, and a refused
 * document leaves the engine as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneProbes.h"
#include "platform/scene/SceneReader.h"

using namespace engine;
using namespace scene_probes;
using nlohmann::json;

namespace {

class SceneBuilderTest : public testing_support::EngineFixture {
protected:
    // The journal is shared by all tests, so it is emptied before anything can write to it. The
    // probe types must be registered before a scene names them.
    SceneBuilderTest() {
        Journal().clear();
        RegisterProbes(engine());
    }
    // Passes no shared assets, so a field that names one is refused: the case with the clip "Beep"
    // depends on this.
    void Build(const char* text) { SceneBuilder::BuildNow(engine(), json::parse(text), "test.scene.json"); }
    GameObject& Named(const char* name) {
        GameObject* go = engine().FindObjectByName(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
};

// Positions go through a rotation, which leaves small rounding errors, so exact comparison would
// be too strict.
bool Near(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-4f; }

TEST_F(SceneBuilderTest, PlacesObjectsWithTheirHierarchyTransformsTagsLayersAndActiveFlags) {
    // The lamp is listed before its parent, so a parent id can only be resolved once all objects
    // of the file are known. The last entry is empty and still makes an object with default
    // values. Together there are five: lamp, World, Ledge, Moss and the empty one.
    Build(R"({"objects": [
        {"id": "lamp", "parent": "world", "position": [1, 0], "rotation": 10, "tag": "Hazard", "layer": 9},
        {"id": "world", "name": "World", "position": [10, 5], "rotation": 90, "scale": [2, 2],
         "children": [
            {"name": "Ledge", "position": [0, 1], "active": false,
             "children": [{"name": "Moss", "scale": [1, -1, 3], "components": [{"type": "Watcher"}]}]}
         ]},
        {}
    ]})");
    EXPECT_EQ(engine().ObjectCount(), 5u);
    GameObject& world = Named("World");
    GameObject& lamp = Named("lamp");  // the id names an object without a name
    EXPECT_EQ(lamp.Parent(), &world);
    EXPECT_TRUE(Near(lamp.Position(), {10, 7, 0}));  // (1, 0) scaled by 2, turned by 90 degrees
    // The parent's 90 degrees and the lamp's own 10 add up.
    EXPECT_NEAR(lamp.Rotation(), 100.0f, 1e-4f);
    EXPECT_EQ(lamp.tag, "Hazard");
    EXPECT_EQ(lamp.GetLayer(), 9);
    EXPECT_TRUE(world.CompareTag("Untagged"));

    // Nested children come before those attached by a parent id: the lamp is first in the file,
    // yet Ledge is child 0.
    ASSERT_EQ(world.Children().size(), 2u);
    GameObject& ledge = *world.Children()[0];
    EXPECT_EQ(ledge.name, "Ledge");
    // (0, 1) is scaled by 2 to (0, 2), turned by 90 degrees to (-2, 0) and moved by (10, 5), which
    // gives (8, 5).
    EXPECT_TRUE(Near(ledge.Position(), {8, 5, 0}));
    EXPECT_FALSE(ledge.ActiveSelf());
    ASSERT_EQ(ledge.Children().size(), 1u);
    GameObject& moss = *ledge.Children()[0];
    // Moss is active itself, but its parent Ledge is not, so it does not count as active in the
    // hierarchy.
    EXPECT_TRUE(moss.ActiveSelf());
    EXPECT_FALSE(moss.ActiveInHierarchy());
    EXPECT_EQ(moss.LocalScale(), Vec3(1, -1, 3));
    // The empty entry has neither name nor id and gets this default name.
    EXPECT_NE(engine().FindObjectByName("GameObject"), nullptr);

    // An object built inactive wakes when it is switched on.
    auto* watcher = moss.GetComponent<Watcher>();
    ASSERT_NE(watcher, nullptr);
    // A whole frame passes with the object inactive and must not wake it. SetActive then wakes it
    // at once, with no further frame.
    Frames(1);
    EXPECT_FALSE(watcher->awoke);
    ledge.SetActive(true);
    EXPECT_TRUE(watcher->awoke);
}

TEST_F(SceneBuilderTest, EveryFieldAndReferenceIsSetBeforeAnyCreationHandlerRuns) {
    // The references form a ring, first to second to third and back to first, so no order of
    // creation could have each target ready in time. It works only if all objects exist and all
    // fields are set before the first Awake. The ring also uses the three ways to name a
    // component: by its object, by its own id, and by object and type.
    Build(R"({"objects": [
        {"id": "first", "name": "First", "components": [{"type": "Watcher", "fields": {
            "number": 1, "friendWatcher": {"object": "second"}, "friendObject": {"object": "third"}}}]},
        {"id": "second", "name": "Second", "components": [
            {"type": "Watcher", "id": "secondWatcher",
             "fields": {"number": 2, "speed": 1.5, "words": "hi", "friendWatcher": {"component": "thirdWatcher"}}},
            {"type": "Shot", "enabled": false, "fields": {"speed": 4}}]},
        {"id": "third", "name": "Third", "components": [{"type": "Watcher", "id": "thirdWatcher", "fields": {
            "number": 3, "friendWatcher": {"object": "first", "type": "Watcher"},
            "onDone": [{"target": {"object": "first"}, "entry": "Done"},
                       {"target": {"object": "second"}, "component": "Watcher", "entry": "Done"}]}}]}
    ]})");
    auto& first = *Named("First").GetComponent<Watcher>();
    auto& second = *Named("Second").GetComponent<Watcher>();
    auto& third = *Named("Third").GetComponent<Watcher>();
    EXPECT_EQ(first.numberAtAwake, 1);
    EXPECT_EQ(first.friendNumberAtAwake, 2);  // read from an object made after it
    EXPECT_EQ(second.friendNumberAtAwake, 3);
    EXPECT_EQ(third.friendNumberAtAwake, 1);
    EXPECT_EQ(first.friendObject.get(), &third.gameObject());
    EXPECT_EQ(second.speed, 1.5f);
    EXPECT_EQ(second.words, "hi");
    // Handlers run in the order of the file, object by object and, within an object, component by
    // component. The Shot is disabled and still gets its Awake; disabling does not hold that back.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First.Awake", "Second.Awake", "Second.Shot.Awake", "Third.Awake"}));

    auto* shot = Named("Second").GetComponent<Shot>();
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->IsEnabled());
    // Recorded by the handler as it ran, so the 4 proves the field was set before the Awake and
    // not merely by now.
    EXPECT_EQ(shot->speedAtAwake, 4.0f);

    ASSERT_EQ(third.onDone.size(), 2u);
    // Drops the Awake entries so that only the messages sent below are compared.
    Journal().clear();
    auto& registry = engine().System<TypeRegistry>();
    // The callbacks are sent by hand, using target, entry and argument. The component name plays
    // no part in this call, so it is checked separately afterwards.
    for (const Callback& cb : third.onDone) registry.SendMessage(*cb.target.get(), cb.entry, cb.argument);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First.Done", "Second.Done"}));
    EXPECT_EQ(third.onDone[1].component, "Watcher");
}

TEST_F(SceneBuilderTest, TemplatesAreNotPlacedAndEachCopyRefersToItsOwnParts) {
    // The Shot in the template holds three kinds of reference: to an object of the scene, to a
    // child inside the template, and to the template itself. Each must be treated differently when
    // a copy is made.
    Build(R"({
      "objects": [{"id": "gun", "name": "Gun", "components": [{"type": "Watcher", "fields": {"shot": {"template": "bullet"}}}]}],
      "templates": [
        {"id": "bullet", "name": "Bullet", "tag": "Hazard", "scale": [2, 2],
         "components": [{"type": "Shot", "fields": {
            "speed": 7, "owner": {"object": "gun"}, "tip": {"object": "bulletTip"}, "next": {"template": "bullet"}}}],
         "children": [{"id": "bulletTip", "name": "Tip", "position": [1, 0]}]}
      ]})");
    // Neither the bullet nor its tip counts as a scene object, and the Shot in the template has
    // not been woken: the gun's Awake is the sole entry.
    EXPECT_EQ(engine().ObjectCount(), 1u);
    EXPECT_EQ(Journal(), std::vector<std::string>{"Gun.Awake"});
    Journal().clear();
    auto& gun = *Named("Gun").GetComponent<Watcher>();
    ASSERT_NE(gun.shot, nullptr);
    EXPECT_EQ(gun.shot->name, "Bullet");

    GameObject& a = engine().Instantiate(*gun.shot, {5, 5, 0});
    GameObject& b = engine().Instantiate(*gun.shot, {-5, 0, 0}, 90);
    // The gun plus two copies of two objects each: 1 + 2 * 2 = 5.
    EXPECT_EQ(engine().ObjectCount(), 5u);
    for (GameObject* copy : {&a, &b}) {
        EXPECT_EQ(copy->name, "Bullet");
        EXPECT_EQ(copy->tag, "Hazard");
        auto* s = copy->GetComponent<Shot>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->speedAtAwake, 7.0f);
        // The owner lies outside the template, so both copies refer to the one gun in the scene.
        EXPECT_EQ(s->owner.get(), &gun.gameObject());
        ASSERT_EQ(copy->Children().size(), 1u);
        // The tip lies inside the template, so the reference is turned to this copy's own child.
        // If it still led to the template's child, both copies would share a part that is not in
        // the scene.
        EXPECT_EQ(s->tip.get(), copy->Children()[0]);
        ASSERT_NE(s->next, nullptr);
        EXPECT_EQ(s->next->name, "Bullet");
    }
    // The template's scale of 2 holds in the copies: the tip at (1, 0) becomes (2, 0) and lands at
    // (7, 5). For the second copy it is also turned by 90 degrees to (0, 2), which lands at (-5,
    // 2).
    EXPECT_TRUE(Near(a.Children()[0]->Position(), {7, 5, 0}));
    EXPECT_TRUE(Near(b.Children()[0]->Position(), {-5, 2, 0}));
    // No frame has run since the copies were made, so Instantiate itself wakes them.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Bullet.Shot.Awake", "Bullet.Shot.Awake"}));

    // A template that names itself makes copies too; a scene object gone reads as absent.
    engine().Destroy(gun.gameObject());
    Frames(1);
    GameObject& c = engine().Instantiate(*a.GetComponent<Shot>()->next, {0, 0, 0});
    EXPECT_FALSE(c.GetComponent<Shot>()->owner);
    EXPECT_EQ(c.GetComponent<Shot>()->tip.get(), c.Children()[0]);
}

// One refusal: a label for the trace, the document text, and the three parts of the error
// expected. An empty object or field means that the error names none.
struct BadDocument {
    const char* what;
    const char* document;
    const char* object;
    const char* field;
    const char* message;
};

// Added to each document of the next test. It takes the ids bullet, bulletShot and bulletTip,
// which the cases use to refer wrongly to a template's parts or to clash with them.
const char* const kTemplate = R"(
    {"id": "bullet", "name": "Bullet", "components": [{"type": "Shot", "id": "bulletShot"}],
     "children": [{"id": "bulletTip"}]})";

// The argument must be the text of a whole JSON list, since it is placed directly after the
// "objects" key.
std::string WithTemplate(const char* objects) {
    return std::string(R"({"objects": )") + objects + R"(, "templates": [)" + kTemplate + "]}";
}

TEST_F(SceneBuilderTest, AFaultyDocumentNamesTheObjectAndFieldAndMakesNothing) {
    // An object is called by its id when it has one, "hero"; by name and place when it has only a
    // name, "Ledge" (objects[0]); and by place alone otherwise, objects[0].children[1]. Where an
    // id is used twice, the later user is blamed: the scene's objects are read before the
    // templates, so the clash over bulletShot is reported on the template. In the cycle a to c to
    // b to a, the first object listed is named.
    const BadDocument cases[] = {
        {"unknown type", R"([{"id": "hero", "components": [{"type": "Wacher"}]}])", "\"hero\"", "components[0].type",
         "no component type is named \"Wacher\""},
        {"unknown field", R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"numbr": 1}}]}])",
         "\"hero\"", "Watcher.numbr",
         "Watcher has no such field; its fields: number, speed, words, friendObject, friendWatcher, shot, clip, "
         "onDone"},
        {"wrong value type", R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"number": "5"}}]}])",
         "\"hero\"", "Watcher.number", "expected a whole number"},
        {"object without an id",
         R"([{"name": "Ledge", "components": [{"type": "Watcher", "fields": {"speed": true}}]}])",
         "\"Ledge\" (objects[0])", "Watcher.speed", "expected a number"},
        {"dangling reference",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendObject": {"object": "ghost"}}}]}])",
         "\"hero\"", "Watcher.friendObject", "nothing in this file has the id \"ghost\""},
        {"component named as an object",
         R"([{"id": "hero", "components": [{"type": "Watcher", "id": "w", "fields": {"friendObject": {"object": "w"}}}]}])",
         "\"hero\"", "Watcher.friendObject", "\"w\" is a component (Watcher component \"w\"), not an object"},
        {"reference of the wrong form",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendObject": "hero"}}]}])", "\"hero\"",
         "Watcher.friendObject", "expected {\"object\": id} or null"},
        {"component of another type",
         R"([{"id": "hero", "components": [{"type": "Shot", "id": "s"}, {"type": "Watcher", "fields": {"friendWatcher": {"component": "s"}}}]}])",
         "\"hero\"", "Watcher.friendWatcher", "the referenced component is not a Watcher"},
        {"object without that component",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendWatcher": {"object": "rock"}}}]}, {"id": "rock"}])",
         "\"hero\"", "Watcher.friendWatcher", "object \"rock\" has no Watcher"},
        {"a template's part named by the scene",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendObject": {"object": "bulletTip"}}}]}])",
         "\"hero\"", "Watcher.friendObject",
         "object \"bulletTip\" lies in template \"bullet\"; only that template's own objects can refer to it"},
        {"a template named as an object",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendObject": {"object": "bullet"}}}]}])",
         "\"hero\"", "Watcher.friendObject", "\"bullet\" is a template; refer to it as {\"template\": id}"},
        {"dangling reference by object and type",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendWatcher": {"object": "ghost", "type": "Watcher"}}}]}])",
         "\"hero\"", "Watcher.friendWatcher", "nothing in this file has the id \"ghost\""},
        {"component named as the object of a type",
         R"([{"id": "hero", "components": [{"type": "Watcher", "id": "w", "fields": {"friendWatcher": {"object": "w", "type": "Watcher"}}}]}])",
         "\"hero\"", "Watcher.friendWatcher", "\"w\" is a component (Watcher component \"w\"), not an object"},
        {"a template named as the object of a type",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"friendWatcher": {"object": "bullet", "type": "Watcher"}}}]}])",
         "\"hero\"", "Watcher.friendWatcher", "\"bullet\" is a template; refer to it as {\"template\": id}"},
        {"an object named as a template",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"shot": {"template": "hero"}}}]}])",
         "\"hero\"", "Watcher.shot", "\"hero\" is not a template (it is object \"hero\")"},
        {"missing asset", R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"clip": "Beep"}}]}])",
         "\"hero\"", "Watcher.clip", "no clip is named \"Beep\" among the shared assets"},
        {"callback to a missing entry point",
         R"([{"id": "hero", "components": [{"type": "Watcher", "fields": {"onDone": [{"target": {"object": "hero"}, "entry": "Undo"}]}}]}])",
         "\"hero\"", "Watcher.onDone[0].entry", "no component of object \"hero\" has entry point \"Undo\""},
        {"enabled flag not a bool", R"([{"id": "hero", "components": [{"type": "Watcher", "enabled": 0}]}])",
         "\"hero\"", "Watcher.enabled", "expected true or false"},
        {"unknown component key", R"([{"id": "hero", "components": [{"type": "Watcher", "field": {}}]}])", "\"hero\"",
         "components[0].field", "no such key"},
        {"duplicate id", R"([{"id": "hero"}, {"id": "hero", "name": "Other"}])", "\"hero\"", "id",
         "the id \"hero\" is also used by object \"hero\""},
        {"id of a template used again", R"([{"id": "bulletShot"}])", "\"bullet\"", "components[0].id",
         "the id \"bulletShot\" is also used by object \"bulletShot\""},
        {"unknown object key", R"([{"id": "hero", "postion": [1, 2]}])", "\"hero\"", "postion", "no such key"},
        {"layer out of range", R"([{"id": "hero", "layer": 32}])", "\"hero\"", "layer",
         "expected a layer from 0 to 31"},
        {"position not a vector", R"([{"id": "hero", "position": [1]}])", "\"hero\"", "position",
         "expected [x, y] or [x, y, z]"},
        {"parent not found", R"([{"id": "hero", "parent": "nope"}])", "\"hero\"", "parent",
         "no object has the id \"nope\""},
        {"parent in a template", R"([{"id": "hero", "parent": "bulletTip"}])", "\"hero\"", "parent",
         "\"bulletTip\" is not an object of the scene (it is object \"bulletTip\")"},
        {"own parent", R"([{"id": "hero", "parent": "hero"}])", "\"hero\"", "parent",
         "an object cannot be its own parent"},
        {"parents in a cycle",
         R"([{"id": "a", "parent": "c"}, {"id": "b", "parent": "a"}, {"id": "c", "parent": "b"}])", "\"a\"", "parent",
         "the parents form a cycle"},
        {"parent on a nested object", R"([{"id": "a", "children": [{"id": "b", "parent": "a"}]}])", "\"b\"", "parent",
         "a nested object's parent is the object it is nested in"},
        {"nested entry not an object", R"([{"id": "a", "children": [{"name": "B", "children": [{}, 7]}]}])",
         "objects[0].children[0].children[1]", "", "expected an object"},
        {"nested id not a string", R"([{"id": "a", "children": [{}, {"id": 5}]}])", "objects[0].children[1]", "id",
         "expected a non-empty string"},
        {"name not a string", R"([{}, {"name": ["x"]}])", "objects[1]", "name", "expected a string"},
        {"eleventh component not an object",
         R"([{"id": "hero", "components": [{"type": "Shot"}, {"type": "Shot"}, {"type": "Shot"}, {"type": "Shot"},
             {"type": "Shot"}, {"type": "Shot"}, {"type": "Shot"}, {"type": "Shot"}, {"type": "Shot"},
             {"type": "Shot"}, "Shot"]}])",
         "\"hero\"", "components[10]", "expected {\"type\": name, \"fields\": {...}}"},
        {"component without a type", R"([{"name": "Crate", "components": [{"type": "Shot"}, {"id": "x"}]}])",
         "\"Crate\" (objects[0])", "components[1].type", "a component needs its type name"},
        {"component id used twice",
         R"([{"id": "hero", "components": [{"type": "Shot", "id": "s"}, {"type": "Watcher", "id": "s"}]}])", "\"hero\"",
         "components[1].id", "the id \"s\" is also used by Shot component \"s\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The temporary string lives until the end of this statement, so the pointer stays
            // valid while Build reads it.
            Build(WithTemplate(c.document).c_str());
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.File(), "test.scene.json");
            EXPECT_EQ(e.ObjectLabel(), c.object);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_EQ(e.Message(), c.message);
        }
        // Checked after each case, because an object left over would spoil the count for the cases
        // that follow.
        EXPECT_EQ(engine().ObjectCount(), 0u);
    }
    // No creation handler ran in any of the cases, so each fault was found before waking began.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneBuilderTest, TemplatesAreCheckedBeforeAnythingIsMade) {
    // These documents are complete files and go to Build without the shared template. In the first
    // one the scene's gun is sound and the fault sits in a template that nothing uses, yet the gun
    // must not be made. The last two faults belong to the file as a whole, so no object is named.
    const BadDocument cases[] = {
        {"bad field in a template",
         R"({"objects": [{"id": "gun"}], "templates": [{"id": "bullet", "components": [{"type": "Shot", "fields": {"speed": "fast"}}]}]})",
         "\"bullet\"", "Shot.speed", "expected a number"},
        {"template placed by the file", R"({"templates": [{"id": "bullet", "position": [1, 1]}]})", "\"bullet\"",
         "position", "a template is placed where Instantiate puts it"},
        {"template without an id", R"({"templates": [{"name": "Bullet"}]})", "\"Bullet\" (templates[0])", "id",
         "a template needs an id"},
        {"template parented by id", R"({"objects": [{"id": "gun"}], "templates": [{"id": "bullet", "parent": "gun"}]})",
         "\"bullet\"", "parent", "objects of a template are nested, not parented by id"},
        {"unknown top-level key", R"({"objcts": []})", "", "objcts", "no such key"},
        {"build index not a whole number", R"({"buildIndex": -1})", "", "buildIndex", "expected a whole number from 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Build(c.document);
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.ObjectLabel(), c.object);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(engine().ObjectCount(), 0u);
    }
}

TEST_F(SceneBuilderTest, FilesBeyondTheLimitsAreRefused) {
    // Builds from the inside out: the leaf is one level and each pass wraps the chain in another
    // object, so a depth of 32 gives 32 objects, one in the other. json::array is spelled out
    // because nlohmann-json otherwise guesses from the braces whether a list or an object is
    // meant.
    auto chain = [](int depth) {
        json leaf = {{"name", "leaf"}};
        for (int i = 1; i < depth; ++i) leaf = {{"name", "n" + std::to_string(i)}, {"children", json::array({leaf})}};
        return json{{"objects", json::array({leaf})}};
    };
    EXPECT_NO_THROW(SceneBuilder::BuildNow(engine(), chain(32)));
    // These 32 objects stay for the rest of the test, so the later counts expect 32, not 0, after
    // a refusal.
    EXPECT_EQ(engine().ObjectCount(), 32u);
    try {
        SceneBuilder::BuildNow(engine(), chain(33));
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.Field(), "children");
        EXPECT_EQ(e.Message(), "objects are nested deeper than 32");
    }
    // Parents by id count toward the same limit.
    json byId = json::array();
    // Each object names the one before it as its parent, so o0 is at level 1 and o32 at level 33,
    // the first one past the limit. The list itself is flat: nothing is nested in the text.
    for (int i = 0; i < 33; ++i) {
        json o = {{"id", "o" + std::to_string(i)}};
        if (i > 0) o["parent"] = "o" + std::to_string(i - 1);
        byId.push_back(o);
    }
    try {
        SceneBuilder::BuildNow(engine(), json{{"objects", byId}});
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.ObjectLabel(), "\"o32\"");
        EXPECT_EQ(e.Message(), "objects are nested deeper than 32");
    }
    EXPECT_EQ(engine().ObjectCount(), 32u);

    json crowd = json::array();
    // The loop includes the limit and so makes one object too many, 100001. Counting from 0, the
    // first one past the limit is objects[100000], which the error must name.
    for (int i = 0; i <= SceneReader::kMaxObjects; ++i) crowd.push_back(json::object());
    try {
        SceneBuilder::BuildNow(engine(), json{{"objects", crowd}});
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.ObjectLabel(), "objects[100000]");
        EXPECT_EQ(e.Message(), "a file holds at most 100000 objects");
    }
    EXPECT_EQ(engine().ObjectCount(), 32u);
}

}  // namespace
