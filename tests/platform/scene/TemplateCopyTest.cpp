/*
 * Builds a small scene whose only template is a turret with nested parts, copies it with
 * Instantiate and checks what the copies hold. The fixture registers the component types and
 * builds the scene from JSON before a test body runs, and the scene object Gun is the handle
 * through which the template is reached. PartsOf then picks a copy's parts out by position, so
 * references can be compared by address with the parts of that same copy or with objects of the
 * scene. One test compares copies made side by side, the other makes a copy from a copy after the
 * scene objects it mentions have been destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneProbes.h"
#include "platform/timeline/TimelinePlayer.h"

using namespace engine;
using namespace scene_probes;
using nlohmann::json;

namespace {

// A turret with a barrel: its values and every kind of reference a field can hold
// (components by id and by object and type, callbacks, lists, records) lead to
// the parts of the copy they are read in, or to the scene's objects.
const char* const kTurretScene = R"({
  "objects": [
    {"id": "gun", "name": "Gun", "components": [{"type": "Watcher", "fields": {"shot": {"template": "turret"}}}]},
    {"id": "target", "name": "Target", "components": [{"type": "Watcher"}]}
  ],
  "templates": [{
    "id": "turret", "name": "Turret", "tag": "Enemy", "layer": 9, "scale": [2, 1],
    "components": [
      {"type": "Watcher", "id": "head", "fields": {
         "number": 3, "speed": 1.5, "words": "aim",
         "friendWatcher": {"component": "barrelWatcher"},
         "friendObject": {"object": "target"},
         "onDone": [{"target": {"object": "barrel"}, "entry": "Done"},
                    {"target": {"object": "target"}, "entry": "Done", "component": "Watcher"}],
         "shot": {"template": "turret"}}},
      {"type": "TimelinePlayer", "fields": {"bindings": [{"track": "Fire", "object": {"object": "barrel"}},
                                                         {"track": "Look", "object": {"object": "target"}}]}},
      {"type": "Shot", "enabled": false, "fields": {"tip": {"object": "muzzle"}, "owner": null}}
    ],
    "children": [
      {"id": "barrel", "name": "Barrel", "position": [1, 0], "rotation": 90, "components": [
        {"type": "Watcher", "id": "barrelWatcher", "fields": {"number": 8,
           "friendWatcher": {"object": "turret", "type": "Watcher"}}}],
       "children": [{"id": "muzzle", "name": "Muzzle", "position": [0.5, 0]}]},
      {"id": "spare", "name": "Spare", "active": false, "components": [{"type": "Watcher"}]}
    ]
  }]
})";

class TemplateCopyTest : public testing_support::EngineFixture {
protected:
    // The types are registered before BuildNow because the JSON names its components by type.
    TemplateCopyTest() {
        Journal().clear();
        RegisterEngineTypes(engine().System<TypeRegistry>());
        RegisterProbes(engine());
        SceneBuilder::BuildNow(engine(), json::parse(kTurretScene), "turret.scene.json");
    }
    // Reads the template through Gun's Watcher, so it can be called only while Gun is in the
    // scene.
    const Template& Turret() { return *engine().FindObjectByName("Gun")->GetComponent<Watcher>()->shot; }
};

struct Parts {
    GameObject* root;
    GameObject* barrel;
    GameObject* muzzle;
    GameObject* spare;
    Watcher* head;
    Watcher* barrelWatcher;
};

// Finds the parts by child index, so it follows the order of "children" in the JSON. The EXPECT
// lines let the test run on after a wrong count, but at() then throws rather than reading past the
// end. The two Watcher pointers may be null and are for the caller to check.
Parts PartsOf(GameObject& copy) {
    EXPECT_EQ(copy.Children().size(), 2u);
    GameObject* barrel = copy.Children().at(0);
    EXPECT_EQ(barrel->Children().size(), 1u);
    return {&copy,
            barrel,
            barrel->Children().at(0),
            copy.Children().at(1),
            copy.GetComponent<Watcher>(),
            barrel->GetComponent<Watcher>()};
}

// Positions under a rotated parent go through float trigonometry and seldom come out exact, hence
// a distance instead of equality.
bool Near(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-4f; }

TEST_F(TemplateCopyTest, EveryCopyGetsTheFileValuesAndReferencesToItsOwnParts) {
    GameObject* target = engine().FindObjectByName("Target");
    GameObject& a = engine().Instantiate(Turret(), {10, 0, 0});
    GameObject& b = engine().Instantiate(Turret(), {-10, 5, 0}, 180);
    // A copy changed after it was made leaves the template as it was.
    a.GetComponent<Watcher>()->words = "changed";
    a.GetComponent<Watcher>()->onDone.clear();
    GameObject& c = engine().Instantiate(Turret(), {0, 0, 0});

    // The changed copy a is left out. b was made before that change and c after it, so both
    // directions of leakage would show.
    for (GameObject* copy : {&b, &c}) {
        SCOPED_TRACE(copy->Position().x);
        const Parts p = PartsOf(*copy);
        EXPECT_EQ(copy->name, "Turret");
        EXPECT_EQ(copy->tag, "Enemy");
        EXPECT_EQ(copy->GetLayer(), 9);
        EXPECT_EQ(p.barrel->name, "Barrel");
        // The JSON gives the barrel no tag, so it must have the default and not its parent's
        // "Enemy".
        EXPECT_EQ(p.barrel->tag, "Untagged");
        EXPECT_FALSE(p.spare->ActiveSelf());
        EXPECT_TRUE(p.barrel->ActiveSelf());

        ASSERT_NE(p.head, nullptr);
        EXPECT_EQ(p.head->numberAtAwake, 3);
        EXPECT_EQ(p.head->speed, 1.5f);
        EXPECT_EQ(p.head->words, "aim");
        EXPECT_EQ(p.head->friendWatcher.get(), p.barrelWatcher);
        // 8 is the number the file gives to the barrel's Watcher, so that value has to be in place
        // on the other part by the time the head records it.
        EXPECT_EQ(p.head->friendNumberAtAwake, 8);
        EXPECT_EQ(p.barrelWatcher->friendWatcher.get(), p.head);
        EXPECT_EQ(p.head->friendObject.get(), target);
        ASSERT_NE(p.head->shot, nullptr);
        // Compared by address: the copy refers to the very template Gun holds, not to a duplicate
        // of it.
        EXPECT_EQ(p.head->shot.get(), &Turret());

        ASSERT_EQ(p.head->onDone.size(), 2u);
        EXPECT_EQ(p.head->onDone[0].target.get(), p.barrel);
        EXPECT_EQ(p.head->onDone[1].target.get(), target);
        EXPECT_EQ(p.head->onDone[1].component, "Watcher");

        const auto* timeline = copy->GetComponent<TimelinePlayer>();
        ASSERT_NE(timeline, nullptr);
        ASSERT_EQ(timeline->bindings.size(), 2u);
        EXPECT_EQ(timeline->bindings[0].track, "Fire");
        EXPECT_EQ(timeline->bindings[0].object.get(), p.barrel);
        EXPECT_EQ(timeline->bindings[1].object.get(), target);

        const auto* shot = copy->GetComponent<Shot>();
        ASSERT_NE(shot, nullptr);
        EXPECT_FALSE(shot->IsEnabled());
        // The muzzle is a grandchild of the root, so references have to resolve below the first
        // level too.
        EXPECT_EQ(shot->tip.get(), p.muzzle);
    }
    // Scale and rotation pass down: the barrel turned a quarter, the muzzle beyond it.
    EXPECT_TRUE(Near(PartsOf(c).barrel->Position(), {2, 0, 0}));
    // The root's scale of 2 makes the muzzle's offset 0.5 into 1, and the barrel's quarter turn
    // points it along y: (2, 0) + (0, 1) = (2, 1).
    EXPECT_TRUE(Near(PartsOf(c).muzzle->Position(), {2, 1, 0}));
    // The barrel's offset 1 doubles to 2, and the half turn of b flips it: -10 - 2 = -12.
    EXPECT_TRUE(Near(PartsOf(b).barrel->Position(), {-12, 5, 0}));

    // Emptied so that the comparison sees only what the two callbacks write, in the order of the
    // list.
    Journal().clear();
    for (const Callback& done : PartsOf(c).head->onDone) EXPECT_TRUE(done.Invoke());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Barrel.Done", "Target.Done"}));
    EXPECT_EQ(a.GetComponent<Watcher>()->words, "changed");
}

TEST_F(TemplateCopyTest, ACopyMadeByACopyIsWholeAndSceneObjectsGoneReadAsAbsent) {
    GameObject& first = engine().Instantiate(Turret(), {0, 0, 0});
    engine().Destroy(*engine().FindObjectByName("Target"));
    engine().Destroy(*engine().FindObjectByName("Gun"));
    Frames(1);
    // Turret() would look for Gun, which is gone, so the template comes from the first copy's own
    // reference.
    GameObject& next = engine().Instantiate(*first.GetComponent<Watcher>()->shot, {3, 0, 0});
    const Parts p = PartsOf(next);
    EXPECT_EQ(p.head->friendWatcher.get(), p.barrelWatcher);
    EXPECT_FALSE(p.head->friendObject);
    // A callback whose target is gone keeps its place in the list with an empty target, so the
    // indexes still match the file.
    ASSERT_EQ(p.head->onDone.size(), 2u);
    EXPECT_EQ(p.head->onDone[0].target.get(), p.barrel);
    EXPECT_FALSE(p.head->onDone[1].target);
    EXPECT_FALSE(next.GetComponent<TimelinePlayer>()->bindings[1].object);
}

}  // namespace
