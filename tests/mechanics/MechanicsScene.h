/*
 * Sets up the world that tests of switches, doors and scenery share, so that a derived test only
 * has to place its objects and step the engine. The constructor sets gravity, places the sounds,
 * registers the component types and then installs a listener that notes each started clip by name.
 * The listener holds a pointer to the fixture, so the destructor has to remove it.
 */
#pragma once
// A physics scene with a sound service that records every sound started, and
// helpers that place the level's switches, doors and markers.
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "bosses/BossesTypes.h"
#include "fixtures/PhysicsScene.h"
#include "mechanics/MechanicsTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mechanics_testing {

class MechanicsScene : public testing_support::PhysicsScene {
protected:
    static constexpr int kIgnoreCasts = engine::GameObject::kIgnoreRaycastLayer;

    MechanicsScene() {
        engine::Physics::SetGravity({0, -9.81f});
        sound_test::PlaceSoundService(engine(), {sound_test::MakeSound("MainTheme", true, 0.5f, true),
                                                 sound_test::MakeSound("CrankActivate", false, 1.0f, false, 0.2f)});
        auto& registry = engine().System<engine::TypeRegistry>();
        RegisterMechanicsTypes(registry);
        RegisterBossesTypes(registry);
        engine().System<engine::AudioSystem>().SetListener(
            [this](const engine::AudioSource& s, engine::AudioSystem::Event e) {
                // A source without a clip is skipped, as there is no name to read. A clip started
                // twice is entered twice, which is what Started counts.
                if (e == engine::AudioSystem::Event::Started && s.clip) started.push_back(s.clip->name);
            });
    }
    // The recorded list is destroyed right after this body and the base class later still, so a
    // sound event during that teardown would otherwise write to a dead vector.
    ~MechanicsScene() override { engine().System<engine::AudioSystem>().SetListener({}); }

    int Started(const std::string& name) const {
        int n = 0;
        for (const auto& s : started) n += s == name;
        return n;
    }

    engine::GameObject& Marker(const std::string& name, engine::Vec2 at) {
        engine::GameObject& o = Object(name);
        o.SetPosition(at);
        return o;
    }

    // An object with a sprite of the given width and an animation, to carry a switch.
    engine::GameObject& Sprite(const std::string& name, engine::Vec2 at, float width = 1) {
        engine::GameObject& o = Object(name);
        o.SetPosition(at);
        o.AddComponent<engine::SpriteRenderer>().size = {width, 1};
        o.AddComponent<engine::Animator>();
        return o;
    }

    // The object must carry an Animator, as Sprite gives it one; the pointer is used unchecked.
    static bool Bool(engine::GameObject& o, const char* name) {
        return o.GetComponent<engine::Animator>()->GetBool(name);
    }

    // Clip names in the order they started. Nothing here empties the list between steps, so counts
    // add up over the whole test.
    std::vector<std::string> started;
};

}  // namespace mechanics_testing
