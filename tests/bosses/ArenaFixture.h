#pragma once
// A boss arena built in code on the player tests' level: the level's ground,
// sound service, scene changer and player, the boss sounds, and whatever the
// test adds in `arena` (made again at every reload of the level).
#include <functional>
#include <string>

#include "audio/AudioManager.h"
#include "bosses/BossesTypes.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/shake/CameraShakeSystem.h"
#include "platform/timeline/TimelinePlayer.h"
#include "player/LevelFixture.h"

namespace boss_testing {

class ArenaFixture : public player_testing::LevelFixture {
protected:
    std::function<void(engine::Engine&)> arena;

    ArenaFixture() {
        // Timeline signals and animation events call the bosses by name.
        RegisterBossesTypes(engine().System<engine::TypeRegistry>());
        config.extras = [this](engine::Engine& e) {
            if (auto* audio = e.FindObjectOfType<AudioManager>())
                for (const char* name :
                     {"MainTheme", "BossTheme", "BossThud", "BossShoot", "ScreamWave", "FlapWing", "BossRoar"}) {
                    Sound s;
                    s.name = name;
                    s.isMusic = std::string(name).find("Theme") != std::string::npos;
                    s.clip = Clip(name);
                    audio->sounds.push_back(s);
                }
            if (arena) arena(e);
        };
    }

    // An object with a dynamic body without gravity and a box collider (a trigger unless told).
    static engine::GameObject& Body(engine::Engine& e, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                                    bool trigger = true, const std::string& tag = "Untagged") {
        engine::GameObject& go = e.CreateObject(name);
        go.tag = tag;
        go.SetPosition(at);
        go.AddComponent<engine::Rigidbody>().SetGravityScale(0);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }

    engine::AudioSource* Source(const std::string& sound) {
        if (auto* audio = AudioManager::instance.get())
            for (const Sound& s : audio->sounds)
                if (s.name == sound) return s.source.get();
        return nullptr;
    }
    engine::CameraShakeSystem& Shakes() { return engine().System<engine::CameraShakeSystem>(); }
    engine::GameObject* Named(const char* name) { return engine().FindObjectByName(name); }
};

}  // namespace boss_testing
