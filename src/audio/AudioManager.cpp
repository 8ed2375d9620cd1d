/*
 * Keeps one sound service alive across scene loads and turns each Sound entry into an AudioSource
 * on the service's own object. Awake must run first, since the play, stop and volume calls reach
 * the audio through the source references it fills in. Names are resolved on each call by a linear
 * search. The fades run as sequences over many frames and end by destroying the object, which
 * frees the registration for a later service.
 */
#include "audio/AudioManager.h"

#include "platform/binding/RecordBuilder.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

engine::Ref<AudioManager> AudioManager::instance;

namespace {

// A service whose object is already on its way out no longer counts as registered.
bool IsLive(const AudioManager* service) { return service && !service->gameObject().IsDestroyRequested(); }

}  // namespace

// While a live service is registered, a newcomer requests its own destruction. One already marked
// for destruction does not count, so a newcomer can take over before the old object is gone.
void AudioManager::Awake() {
    if (!IsLive(instance.get()))
        instance = this;
    else
        engine().Destroy(gameObject());
    engine().DontDestroyOnLoad(gameObject());
    for (Sound& s : sounds) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        s.source = source;
        source.clip = s.clip;
        source.SetVolume(s.volume);
        source.pitch = s.pitch;
        source.loop = s.loop;
        source.playOnAwake = s.playOnAwake;
    }
}

void AudioManager::Start() { PlayClip("MainTheme", true); }

// The first match wins when names repeat. The pointer goes into the vector, so it must not be kept
// across a change to sounds.
Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const Sound* AudioManager::Find(const std::string& name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::WarnNotFound(const std::string& name) const {
    engine::Debug::LogWarning("The sound: " + name + " cannot be found!");
}

void AudioManager::PlayClip(const std::string& name, bool looped) {
    Sound* s = Find(name);
    if (!s) {
        WarnNotFound(name);
        return;
    }
    if (auto* source = s->source.get()) {
        // Overrides the loop flag authored on the entry; the caller decides for each play.
        source->loop = looped;
        source->Play();
    }
}

void AudioManager::StopClipWithoutFade(const std::string& name) {
    Sound* s = Find(name);
    if (!s) {
        WarnNotFound(name);
        return;
    }
    if (auto* source = s->source.get()) source->Stop();
}

void AudioManager::StopClip(const std::string& name) {
    // Checked here because the sequence itself ends without a warning on an unknown name.
    if (!Find(name)) {
        WarnNotFound(name);
        return;
    }
    StartSequence(FadeOutMusic(name));
}

void AudioManager::StopAllClips() { StartSequence(FadeOutAllMusic()); }

bool AudioManager::IsMusicPlaying(const std::string& name) const {
    const Sound* s = Find(name);
    const auto* source = s ? s->source.get() : nullptr;
    return source && source->IsPlaying();
}

void AudioManager::SetMusic(bool value, float volume) {
    const float v = value ? volume : 0.0f;
    for (Sound& s : sounds) {
        if (!s.isMusic) continue;
        if (auto* source = s.source.get()) source->SetVolume(v);
        // Stored on the entry too, so a call made before Awake still shapes the source created
        // there.
        s.volume = v;
    }
}

void AudioManager::SetSound(bool value) {
    const float v = value ? 1.0f : 0.0f;
    for (Sound& s : sounds) {
        if (s.isMusic) continue;
        if (auto* source = s.source.get()) source->SetVolume(v);
        s.volume = v;
    }
}

// Takes the name by value because a sequence can outlive the caller's string.
engine::Sequence AudioManager::FadeOutMusic(std::string name) {
    const Sound* s = Find(name);
    if (!s) co_return;
    const engine::Ref<engine::AudioSource> sourceRef = s->source;
    engine::AudioSource* source = sourceRef.get();
    if (!source) co_return;
    const float startVolume = source->Volume();
    while (source && source->Volume() > 0) {
        // A share of the starting volume goes each frame, so any level fades in about a second:
        // from 0.8 at 0.02 s a frame, 0.016 goes per step, about 50 steps. The comparison below
        // needs the source to read back exactly 0 at the end.
        source->SetVolume(source->Volume() - startVolume * engine::Time::DeltaTime());
        if (source->Volume() == 0) engine().Destroy(gameObject());
        co_await engine::NextFrame();
        // Fetched again after each wait, since the component may have been destroyed meanwhile.
        source = sourceRef.get();
    }
}

engine::Sequence AudioManager::FadeOutAllMusic() {
    if (sounds.empty()) co_return;
    // Only the first entry is faded; the other sources sit on the same object and go with it.
    const engine::Ref<engine::AudioSource> sourceRef = sounds[0].source;
    engine::AudioSource* source = sourceRef.get();
    if (!source) co_return;
    const float startVolume = source->Volume();
    // Ends only with the service's object, which the silent source destroys.
    while (source && source->Volume() >= 0) {
        source->SetVolume(source->Volume() - startVolume * engine::Time::DeltaTime());
        if (source->Volume() == 0) engine().Destroy(gameObject());
        co_await engine::NextFrame();
        source = sourceRef.get();
    }
}

void AudioManager::Describe(engine::TypeBuilder<AudioManager>& t) {
    t.Field("sounds", &AudioManager::sounds);
    t.Entry("StopClipWithoutFade", &AudioManager::StopClipWithoutFade);
    t.Entry("StopClip", &AudioManager::StopClip);
    t.Entry("StopAllClips", &AudioManager::StopAllClips);
    t.Entry("SetSound", &AudioManager::SetSound);
}
