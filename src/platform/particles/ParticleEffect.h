#pragma once
// A particle effect that plays and stops (headless: only whether it plays shows).
// Play on a playing effect leaves it playing; switching it off or destroying it stops it.
#include "platform/core/Component.h"

namespace engine {

class ParticleEffect final : public Component {
public:
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Play requests so far, also those on a playing effect; tests and the runner read it.
    int PlayCount() const { return plays_; }

    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace engine
