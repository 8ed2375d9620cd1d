#pragma once
// Plays one clip. Volume is held within 0..1. A clip that does not loop stops
// at its end. Play starts from the beginning, also while playing; without a clip,
// or while switched off or inactive, it plays nothing. Switching the source off,
// deactivating or destroying it stops it.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClipRef clip;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume_; }
    void SetVolume(float v);  // below 0 reads 0, above 1 reads 1
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    float PlaybackTime() const { return time_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    float volume_ = 1.0f;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
