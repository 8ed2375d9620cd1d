#pragma once
// World 1's boss trigger: the first time the player enters its volume it plays the
// intro cut-scene; every later entry (of any collider) starts the fight. It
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

class ContraptionBoss;

class BossTrigger : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BossTrigger>& t);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Timeline signals.
    void PlaySound(std::string soundName);
    // The skip button.
    void Skip();

    engine::Ref<ContraptionBoss> boss;
    engine::Ref<engine::Canvas> skipButtonCanvas;
    bool hasCutscenePlayed = false;

private:
    engine::Ref<engine::TimelinePlayer> myTimeline;
};
