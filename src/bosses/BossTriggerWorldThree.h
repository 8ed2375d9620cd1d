#pragma once
// World 3's boss trigger: plays the intro cut-scene on the player's first entry of
// its volume and starts the fight on later entries while the boss is inactive. It
// survives scene loads as the single one of its type, so the intro is remembered
// across the restarts that follow deaths.
#include <string>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Canvas;
class Collider;
class TimelinePlayer;
}  // namespace engine

class SceneChanger;
class WorldThreeBoss;

class BossTriggerWorldThree : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BossTriggerWorldThree>& t);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Timeline signals.
    void PlaySound(std::string soundName);
    // The skip button.
    void Skip();
    bool HasCutscenePlayed() const { return hasCutscenePlayed; }

    engine::Ref<WorldThreeBoss> boss;

private:
    bool hasCutscenePlayed = false;
    engine::Ref<engine::TimelinePlayer> myTimeline;

public:
    engine::Ref<engine::Canvas> skipButtonCanvas;
    engine::Ref<SceneChanger> sceneChanger;
};
