/*
 * Moves a player between stopped, playing and paused, and sends the signals that each time step
 * passes. TimelineSystem drives Advance and hears of state changes through Notify. Signal handlers
 * may call back into the same player, so state is updated before anything outside is called, and
 * changes_ lets Advance notice such a call.
 */
#include "platform/timeline/TimelinePlayer.h"

#include <algorithm>

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/timeline/TimelineSystem.h"

namespace engine {

void TimelinePlayer::Binding::Describe(RecordBuilder<Binding>& r) {
    r.Field("track", &Binding::track);
    r.Field("object", &Binding::object);
}

void TimelinePlayer::Awake() {
    if (playOnAwake) Play();
}

void TimelinePlayer::Play() {
    if (!timeline || !IsActiveAndEnabled() || state_ == State::Playing) return;
    ++changes_;
    auto& system = engine().System<TimelineSystem>();
    if (state_ == State::Paused) {
        state_ = State::Playing;
        system.Notify(*this, TimelineSystem::Event::Resumed);
        return;
    }
    state_ = State::Playing;
    time_ = 0;
    // Lies below the earliest allowed time, so a signal at 0 fires in the first step.
    firedUpTo_ = -1;
    ++starts_;
    system.Notify(*this, TimelineSystem::Event::Started);
}

void TimelinePlayer::Pause() {
    if (state_ != State::Playing) return;
    ++changes_;
    state_ = State::Paused;
    engine().System<TimelineSystem>().Notify(*this, TimelineSystem::Event::Paused);
}

void TimelinePlayer::Stop() {
    // Switching off and then destroying a player calls this twice; the check keeps the second call
    // from notifying again.
    if (state_ == State::Stopped) return;
    End(false);
}

void TimelinePlayer::OnDisable() { Stop(); }
void TimelinePlayer::OnDestroy() { Stop(); }

void TimelinePlayer::End(bool reachedEnd) {
    ++changes_;
    state_ = State::Stopped;
    engine().System<TimelineSystem>().Notify(
        *this, reachedEnd ? TimelineSystem::Event::Ended : TimelineSystem::Event::Stopped);
}

// The first binding with the track's name wins. A bound object that is gone gives null, not the
// player's own object, which is the fallback for an unbound track.
GameObject* TimelinePlayer::TargetOf(const std::string& track) const {
    if (track.empty()) return &gameObject();
    for (const Binding& b : bindings)
        if (b.track == track) return b.object.get();
    return &gameObject();
}

void TimelinePlayer::Advance(float seconds) {
    const float length = timeline->length;
    // With length 6, time 5.9 and a step of 0.2, the playhead lands on 6, a signal at 6 fires and
    // the timeline ends.
    time_ = std::min(time_ + seconds, length);
    const float from = firedUpTo_;
    // Stored before any signal is sent: a handler that restarts the player resets it to -1, and a
    // later write would undo that.
    firedUpTo_ = time_;
    // The state alone would not do, since a handler that stops and replays the player leaves it in
    // Playing again.
    const unsigned change = changes_;
    auto& registry = engine().System<TypeRegistry>();
    for (const Timeline::Signal& s : timeline->signals) {
        if (s.time <= from) continue;
        if (s.time > time_) break;
        // A track bound to an object that is gone drops its signals.
        if (GameObject* target = TargetOf(s.track); target && target->ActiveInHierarchy())
            registry.SendMessage(*target, s.function, s.argument);
        // A signal that paused, stopped, restarted or destroyed the player ends this step.
        if (changes_ != change || IsDestroyRequested()) return;
    }
    if (time_ >= length) End(true);
}

}  // namespace engine
