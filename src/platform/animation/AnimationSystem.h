#pragma once
// Plays every animator that is switched on and on an active object, once a frame
// by scaled time: a time scale of 0 freezes animations, events and transitions.
#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);

    // Before audio, so sounds that animation events start play on in the same frame.
    int Order() const override { return 10; }
    void Advance(float scaledSeconds, float realSeconds) override;

private:
    Engine& engine_;
};

}  // namespace engine
