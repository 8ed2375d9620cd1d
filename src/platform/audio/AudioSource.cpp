/*
 * Keeps the playback state of one source and tells the AudioSystem when it starts or stops.
 * Disabling and destroying both go through Stop, which does nothing unless the source is playing,
 * so a source disabled and then destroyed reports one stop.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::SetVolume(float v) {
    // Written this way round so that NaN and -0 also read back as exactly 0.
    if (!(v > 0))
        v = 0;
    else if (v > 1)
        v = 1;
    volume_ = v;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        engine().GetLog().Write(Log::Level::Warning,
                                "Can not play a disabled audio source on '" + gameObject().name + "'");
        return;
    }
    if (!clip) return;
    // The state is set before Notify, so the system sees the source already playing from 0.
    // Playing again while playing restarts it and reports Started without a Stopped.
    time_ = 0;
    playing_ = true;
    engine().System<AudioSystem>().Notify(*this, AudioSystem::Event::Started);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    engine().System<AudioSystem>().Notify(*this, AudioSystem::Event::Stopped);
}

void AudioSource::Awake() {
    engine().System<AudioSystem>();
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
