#pragma once
// Plays the audio sources on: each frame a playing source moves on by real time
// times its pitch (sounds go on while the game is paused); a clip that does not
// loop stops at its end, a looping one wraps. A listener hears every start and stop.
#include <functional>

#include "platform/core/EngineSystem.h"

namespace engine {

class AudioSource;
class Engine;

class AudioSystem final : public EngineSystem {
public:
    enum class Event {
        Started,  // Play, also a restart while playing
        Stopped,  // Stop, switched off, deactivated or destroyed while playing
        Ended,    // a clip that does not loop reached its end
    };
    using Listener = std::function<void(const AudioSource&, Event)>;

    explicit AudioSystem(Engine& engine) : engine_(engine) {}

    int Order() const override { return 20; }
    void Advance(float scaledSeconds, float realSeconds) override;

    // One listener (the runner prints what it hears); an empty function removes it.
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    static const char* EventName(Event event);

private:
    friend class AudioSource;
    void Notify(const AudioSource& source, Event event);

    Engine& engine_;
    Listener listener_;
};

}  // namespace engine
