#pragma once
// Plays one timeline on its object in scaled time: signals fire once each, in the
// frame the playhead passes their time, and the player stops by itself at the
// timeline's length. Play starts from the beginning when stopped, goes on when
// paused, and leaves a playing timeline playing where it is. Destroying or
// switching off the player ends its timeline.
#include <string>
#include <vector>

#include "platform/binding/RecordBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/timeline/Timeline.h"

namespace engine {

class TimelinePlayer final : public Component {
public:
    enum class State { Stopped, Playing, Paused };
    // The object that the signals of a track call.
    struct Binding {
        std::string track;
        Ref<GameObject> object;
        static void Describe(RecordBuilder<Binding>& r);
    };

    TimelineRef timeline;
    std::vector<Binding> bindings;
    bool playOnAwake = false;

    void Play();
    void Pause();
    void Stop();
    State GetState() const { return state_; }
    bool IsPlaying() const { return state_ == State::Playing; }
    // Seconds into the timeline.
    float Time() const { return time_; }
    // Times it started from the beginning; tests and the runner read it.
    int StartCount() const { return starts_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class TimelineSystem;
    void Advance(float seconds);
    GameObject* TargetOf(const std::string& track) const;
    void End(bool reachedEnd);

    State state_ = State::Stopped;
    float time_ = 0;
    float firedUpTo_ = -1;
    int starts_ = 0;
    unsigned changes_ = 0;  // tells a signal handler's Play/Stop from nothing
};

}  // namespace engine
