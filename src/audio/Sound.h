#pragma once
// One named entry of the sound service, authored in the scene as an element of its list.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class RecordBuilder;
}

struct Sound {
    bool isMusic = false;
    std::string name;
    engine::AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playOnAwake = false;
    // Made by the service at its creation, on the service's own object.
    engine::Ref<engine::AudioSource> source;
    bool loop = false;

    static void Describe(engine::RecordBuilder<Sound>& r);
};
