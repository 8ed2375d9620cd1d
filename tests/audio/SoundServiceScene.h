#pragma once
// Builds sound services in code for tests, and runs test code inside a frame.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/Sound.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace sound_test {

inline Sound MakeSound(std::string name, bool isMusic, float volume, bool loop = false, float clipSeconds = 60.0f) {
    Sound s;
    s.isMusic = isMusic;
    s.name = std::move(name);
    s.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{s.name, clipSeconds});
    s.volume = volume;
    s.pitch = 1.0f;
    s.loop = loop;
    return s;
}

// The usual entry list of a level: its theme first, then a few effects.
inline std::vector<Sound> LevelSounds() {
    return {MakeSound("MainTheme", true, 0.5f, true), MakeSound("BossTheme", true, 0.7f),
            MakeSound("Menu", false, 0.3f, false, 0.2f), MakeSound("JumpSound", false, 0.9f, false, 0.2f)};
}

// Adds a service to the object; inside a scene factory its creation handler runs with the scene's.
inline AudioManager& AddSoundService(engine::GameObject& go, std::vector<Sound> sounds) {
    auto& service = go.AddComponent<AudioManager>();
    service.sounds = std::move(sounds);
    return service;
}

// A service created outside a scene load, as if it had been placed in the scene.
inline AudioManager& PlaceSoundService(engine::Engine& e, std::vector<Sound> sounds,
                                       const std::string& name = "Audio") {
    e.BeginCreationGroup();
    AudioManager& service = AddSoundService(e.CreateObject(name), std::move(sounds));
    e.EndCreationGroup();
    return service;
}

// Runs queued test code during the per-frame handlers of the next frame, as a button or script would.
class FrameAction : public engine::Behaviour {
public:
    std::vector<std::function<void()>> queued;
    void Update() override {
        auto now = std::move(queued);
        queued.clear();
        for (auto& f : now) f();
    }
};

}  // namespace sound_test
