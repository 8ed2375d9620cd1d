#pragma once
// Advances every playing timeline player once a frame, in frame step 5, by scaled
// time: at a time scale of 0 timelines and their signals stand still. A listener
// hears each start, pause, stop and end.
#include <functional>

#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;
class TimelinePlayer;

class TimelineSystem final : public EngineSystem {
public:
    enum class Event {
        Started,  // from the beginning
        Resumed,
        Paused,
        Stopped,  // Stop, switched off or destroyed while playing or paused
        Ended,    // reached its length
    };
    using Listener = std::function<void(const TimelinePlayer&, Event)>;

    explicit TimelineSystem(Engine& engine);

    // With the animations: after sequences, before audio.
    int Order() const override { return 12; }
    void Advance(float scaledSeconds, float realSeconds) override;

    void SetListener(Listener listener) { listener_ = std::move(listener); }
    static const char* EventName(Event event);

private:
    friend class TimelinePlayer;
    void Notify(const TimelinePlayer& player, Event event) {
        if (listener_) listener_(player, event);
    }

    Engine& engine_;
    Listener listener_;
};

}  // namespace engine
