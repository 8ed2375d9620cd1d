#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    // Events call through the registry; making it now keeps it from being made mid-frame.
    engine_.System<TypeRegistry>();
}

void AnimationSystem::Advance(float scaledSeconds, float realSeconds) {
    if (!(scaledSeconds > 0) && !(realSeconds > 0)) return;
    engine_.ForEachComponentOfType<Animator>([&](Animator& a) {
        if (!a.playing_) return;
        const float seconds = a.unscaledTime ? realSeconds : scaledSeconds;
        if (seconds > 0) a.Tick(seconds);
    });
}

}  // namespace engine
