/*
 * Builds scenes from JSON text with the engine's own component types and reads the values back
 * through the components. The fixture registers those types and the probe types, and prepares a
 * small set of shared assets that the scenes refer to by name. Probe components write to a shared
 * journal, which shows whether callbacks wired in the file arrive, and that loading alone does not
 * set them off. Bad values must be refused with object, field and reason, leaving the engine
 * empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/input/PlayerInput.h"
#include "platform/localization/LocalizedText.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneProbes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using namespace scene_probes;
using nlohmann::json;

namespace {

class RegisterEngineTypesTest : public testing_support::EngineFixture {
protected:
    RegisterEngineTypesTest() {
        // The journal is reached without an engine, so entries from an earlier test are dropped
        // before this one's objects write to it.
        Journal().clear();
        RegisterEngineTypes(engine().System<TypeRegistry>());
        RegisterProbes(engine());
        // Filled through a pointer to a mutable object and then kept as const, which is the form
        // Build passes on. "Mud" and "Crate" are absent on purpose: the refusal cases ask for
        // them.
        auto shared = std::make_shared<SceneAssets>();
        shared->Add("Boing", AudioClip{"Boing", 0.3f});
        shared->Add("Ice", PhysicsMaterial{"Ice", 0.0f, 0.2f});
        AnimatorController door;
        door.states.push_back({"Shut", 1.0f, false, {}});
        door.defaultState = "Shut";
        shared->Add("Door", door);
        assets = shared;
    }
    void Build(const std::string& text) {
        SceneBuilder::BuildNow(engine(), json::parse(text), "ui.scene.json", assets);
    }
    // T appears in no parameter, so callers must name it. The scenes give ids and no names, and an
    // id then serves as the object's name. Where crate has two BoxColliders, the tests count on
    // getting the first one listed.
    template <class T>
    T& On(const char* name) {
        GameObject* go = engine().FindObjectByName(name);
        EXPECT_NE(go, nullptr) << name;
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }

    std::shared_ptr<const SceneAssets> assets;
};

TEST_F(RegisterEngineTypesTest, ScenesSetTheEngineComponentsValues) {
    // The Watcher on crate is the receiver of the callbacks below and notes each call in the
    // journal. The second BoxCollider gives no fields, only "enabled", which belongs to the
    // component entry and not to its fields.
    Build(R"({"objects": [
      {"id": "crate", "components": [
        {"type": "Rigidbody", "fields": {"bodyType": "Kinematic", "velocity": [1, -2], "gravityScale": 3, "mass": 2}},
        {"type": "BoxCollider", "fields": {"isTrigger": true, "offset": [0, 0.5], "size": [2, 1], "sharedMaterial": "Ice"}},
        {"type": "BoxCollider", "enabled": false},
        {"type": "Animator", "fields": {"controller": "Door"}},
        {"type": "AudioSource", "fields": {"clip": "Boing", "volume": 1.5, "pitch": 0.8, "loop": true, "playOnAwake": true}},
        {"type": "PlayerInput"},
        {"type": "Watcher"}
      ]},
      {"id": "panel", "components": [{"type": "Canvas", "enabled": false}, {"type": "Image", "fields": {"sprite": "lock"}},
                                     {"type": "Text", "fields": {"text": "1:05"}}]},
      {"id": "ok", "components": [{"type": "Button", "fields": {"interactable": false,
         "onClick": [{"target": {"object": "crate"}, "entry": "Done"}],
         "onPress": [{"target": {"object": "crate"}, "component": "Watcher", "entry": "Done"}], "onRelease": []}}]},
      {"id": "music", "components": [{"type": "Toggle", "fields": {"isOn": true, "interactable": true,
         "onValueChanged": [{"target": {"object": "crate"}, "entry": "Done"}]}}]}
    ]})");

    auto& body = On<Rigidbody>("crate");
    EXPECT_EQ(body.GetBodyType(), Rigidbody::BodyType::Kinematic);
    EXPECT_EQ(body.Velocity(), Vec2(1, -2));
    EXPECT_EQ(body.GravityScale(), 3.0f);
    EXPECT_EQ(body.Mass(), 2.0f);
    auto& box = On<BoxCollider>("crate");
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Offset(), Vec2(0, 0.5f));
    EXPECT_EQ(box.Size(), Vec2(2, 1));
    ASSERT_NE(box.SharedMaterial(), nullptr);
    EXPECT_EQ(box.SharedMaterial()->bounciness, 0.2f);
    EXPECT_TRUE(box.IsEnabled());
    // Counted over all components because a lookup by type yields a single collider. The flag adds
    // 1 or 0, so two colliders with one switched off give 2 and 1.
    int colliders = 0, enabled = 0;
    for (const auto& c : On<BoxCollider>("crate").gameObject().Components())
        if (auto* b = dynamic_cast<BoxCollider*>(c.get())) ++colliders, enabled += b->IsEnabled();
    EXPECT_EQ(colliders, 2);
    EXPECT_EQ(enabled, 1);
    // Compares pointers: the animator holds the very controller stored in the shared assets. The
    // clip is checked the same way below.
    EXPECT_EQ(On<Animator>("crate").Controller(), assets->Get<AnimatorController>("Door"));
    auto& source = On<AudioSource>("crate");
    EXPECT_EQ(source.clip, assets->Get<AudioClip>("Boing"));
    EXPECT_EQ(source.Volume(), 1.0f);  // held within 0..1
    EXPECT_EQ(source.pitch, 0.8f);
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(source.playOnAwake);
    // A Canvas has no field for being shown; switching the component off in the scene is what
    // hides it.
    EXPECT_FALSE(On<Canvas>("panel").IsShown());
    EXPECT_EQ(On<Image>("panel").sprite, "lock");
    EXPECT_EQ(On<Text>("panel").text, "1:05");

    auto& button = On<Button>("ok");
    EXPECT_FALSE(button.interactable);
    ASSERT_EQ(button.onClick.size(), 1u);
    EXPECT_EQ(button.onPress[0].component, "Watcher");
    EXPECT_TRUE(button.onRelease.empty());
    auto& toggle = On<Toggle>("music");
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.interactable);
    EXPECT_EQ(Journal(), std::vector<std::string>{"crate.Awake"}) << "setting isOn ran the toggle's callbacks";

    // The toggle was on, so this is a change and runs onValueChanged once, giving the first
    // "crate.Done".
    toggle.SetIsOn(false);
    // The scene left the button not interactable, so it is switched on before the click. Click
    // runs onClick alone: had it run onPress too, the journal would hold a third "crate.Done".
    button.interactable = true;
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"crate.Awake", "crate.Done", "crate.Done"}));
}

TEST_F(RegisterEngineTypesTest, BadEngineValuesAreRefusedWithTheirField) {
    struct Case {
        const char* component;
        const char* field;
        const char* message;
    };
    // Fields are named as type and field, with an index for a callback in a list, as in
    // Button.onClick[0].entry. In that case the target is the object itself, so the reference
    // resolves and the entry name is what fails. "Mud" and "Crate" have the right form but name no
    // asset, whereas the clip given as an object has the wrong form.
    const Case cases[] = {
        {R"({"type": "Rigidbody", "fields": {"bodyType": "Floating"}})", "Rigidbody.bodyType",
         "expected \"Dynamic\", \"Kinematic\" or \"Static\""},
        {R"({"type": "Rigidbody", "fields": {"bodyType": 1}})", "Rigidbody.bodyType", "expected a string"},
        {R"({"type": "BoxCollider", "fields": {"sharedMaterial": "Mud"}})", "BoxCollider.sharedMaterial",
         "no material is named \"Mud\" among the shared assets"},
        {R"({"type": "BoxCollider", "fields": {"size": 2}})", "BoxCollider.size", "expected [x, y]"},
        {R"({"type": "AudioSource", "fields": {"clip": {"object": "x"}}})", "AudioSource.clip",
         "expected the name of a clip or null"},
        {R"({"type": "Animator", "fields": {"controller": "Crate"}})", "Animator.controller",
         "no controller is named \"Crate\" among the shared assets"},
        {R"({"type": "Toggle", "fields": {"isOn": "yes"}})", "Toggle.isOn", "expected true or false"},
        {R"({"type": "Button", "fields": {"onClick": [{"target": {"object": "x"}, "entry": "Click"}]}})",
         "Button.onClick[0].entry", "no component of object \"x\" has entry point \"Click\""},
        {R"({"type": "Canvas", "fields": {"shown": true}})", "Canvas.shown",
         "Canvas has no such field; its fields: rect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            // Each case is one whole component entry; the closing text ends the component list,
            // the object, the object list and the document.
            Build(std::string(R"({"objects": [{"id": "x", "components": [)") + c.component + "]}]}");
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.ObjectLabel(), "\"x\"");
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_EQ(e.Message(), c.message);
        }
        // A refused scene must leave no object behind, which also gives the next case an empty
        // engine.
        EXPECT_EQ(engine().ObjectCount(), 0u);
    }
}

TEST_F(RegisterEngineTypesTest, ScenesSetCanvasRectanglesTouchableImagesAndLocalizedLabels) {
    // The canvas rect is written as width and then height. The title holds both a Text and a
    // LocalizedText, and the Text must keep the scene's wording as long as no locale has been
    // chosen.
    Build(R"({"objects": [
      {"id": "page", "components": [{"type": "Canvas", "fields": {"rect": [1920, 1080]}}]},
      {"id": "lock", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]},
      {"id": "title", "components": [{"type": "Text", "fields": {"text": "Play"}},
                                     {"type": "LocalizedText", "fields": {"key": "Play"}}]}
    ]})");
    EXPECT_EQ(On<Canvas>("page").GetRect().width, 1920.0f);
    EXPECT_EQ(On<Canvas>("page").GetRect().height, 1080.0f);
    EXPECT_FALSE(On<Image>("lock").ReceivesTouches());
    EXPECT_EQ(On<LocalizedText>("title").key, "Play");
    EXPECT_EQ(On<Text>("title").text, "Play") << "no locale is selected yet";
}

}  // namespace
