#pragma once
// The sound service of a scene: owns the named sound entries, plays, stops and
// fades them by name, and hands over to the next scene's service when its music
// fades out (a fade that reaches silence destroys the service's object).
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

class AudioManager : public engine::Behaviour {
public:
    std::vector<Sound> sounds;

    // The registered service; reads as absent once that service is destroyed.
    static engine::Ref<AudioManager> instance;

    void Awake() override;
    void Start() override;

    void PlayClip(const std::string& name, bool looped);
    void StopClipWithoutFade(const std::string& name);
    void StopClip(const std::string& name);
    void StopAllClips();
    bool IsMusicPlaying(const std::string& name) const;
    void SetMusic(bool value, float volume);
    void SetSound(bool value);

    static void Describe(engine::TypeBuilder<AudioManager>& t);

private:
    Sound* Find(const std::string& name);
    const Sound* Find(const std::string& name) const;
    void WarnNotFound(const std::string& name) const;
    engine::Sequence FadeOutMusic(std::string name);
    engine::Sequence FadeOutAllMusic();
};
