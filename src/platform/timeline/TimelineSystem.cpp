#include "platform/timeline/TimelineSystem.h"

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/timeline/TimelinePlayer.h"

namespace engine {

TimelineSystem::TimelineSystem(Engine& engine) : engine_(engine) {
    // Signals call through the registry; making it now keeps it from being made mid-frame.
    engine_.System<TypeRegistry>();
}

void TimelineSystem::Advance(float scaledSeconds, float /*realSeconds*/) {
    if (!(scaledSeconds > 0)) return;
    engine_.ForEachObjectOfType<TimelinePlayer>([&](TimelinePlayer& p) {
        // A player whose destruction is asked for has ended its timeline already.
        if (p.IsPlaying() && p.IsEnabled() && !p.IsDestroyRequested() && !p.gameObject().IsDestroyRequested())
            p.Advance(scaledSeconds);
    });
}

const char* TimelineSystem::EventName(Event event) {
    switch (event) {
        case Event::Started: return "started";
        case Event::Resumed: return "resumed";
        case Event::Paused: return "paused";
        case Event::Stopped: return "stopped";
        case Event::Ended: return "ended";
    }
    return "?";
}

}  // namespace engine
