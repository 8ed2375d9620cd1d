#pragma once
// A facility the engine steps each frame (physics, animation, audio, ...).
// Systems are created on first use through Engine::System<T>() and live as long as the engine.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
    // Once per physics step, after the fixed-step handlers.
    virtual void FixedStep(float /*stepSeconds*/) {}
    // Once per frame, after timed sequences resumed.
    virtual void Advance(float /*scaledSeconds*/, float /*realSeconds*/) {}
};

}  // namespace engine
