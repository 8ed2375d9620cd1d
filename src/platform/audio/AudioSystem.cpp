#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioSystem::Advance(float /*scaledSeconds*/, float realSeconds) {
    // Most sources are silent: their own flag is read before their object.
    engine_.ForEachComponentOfType<AudioSource>([&](AudioSource& s) {
        if (!s.playing_ || !s.IsEnabled() || !s.gameObject().ActiveInHierarchy()) return;
        if (!s.clip) {
            s.Stop();
            return;
        }
        // Reverse playback is not offered: a pitch of 0 or below holds the position.
        const float rate = s.pitch > 0 ? s.pitch : 0.0f;
        s.time_ += realSeconds * rate;
        const float length = s.clip->length;
        if (s.time_ < length) return;
        if (s.loop) {
            s.time_ = length > 0 ? std::fmod(s.time_, length) : 0.0f;
            return;
        }
        s.playing_ = false;
        s.time_ = 0;
        Notify(s, Event::Ended);
    });
}

const char* AudioSystem::EventName(Event event) {
    switch (event) {
        case Event::Started: return "started";
        case Event::Stopped: return "stopped";
        case Event::Ended: return "ended";
    }
    return "?";
}

void AudioSystem::Notify(const AudioSource& source, Event event) {
    if (listener_) listener_(source, event);
}

}  // namespace engine
