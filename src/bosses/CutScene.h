#pragma once
// A level's own cut-scene: the first collider to enter its volume starts its
// timeline (and, if asked, puts the player into cut-scene mode); buttons and
// timeline signals pause it, skip it or skip straight to another scene. It belongs
// to its level, so it plays again after every reload.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Canvas;
class Collider;
class TimelinePlayer;
}  // namespace engine

class CutScene : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CutScene>& t);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Skip();
    void SkipAndNextLevel(int index);
    void Pause();
    void DestroyMe();

private:
    engine::Ref<engine::TimelinePlayer> myTimeline;
    engine::Ref<engine::Canvas> skipButtonCanvas;

public:
    bool hasPlayed = false;
    bool needsCutsceneMode = false;
};
