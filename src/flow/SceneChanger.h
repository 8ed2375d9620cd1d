#pragma once
// Fades the scene's overlay, loads scenes one second after the fade-out, steps
// back one scene, quits after a fade, and opens the settings panel.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

class SceneChanger : public engine::Behaviour {
public:
    engine::Ref<engine::Image> escapeButton;
    engine::Ref<engine::Canvas> quitCanvas;
    engine::Ref<engine::Canvas> settingsCanvas;

    void Start() override;

    void FadeOut();
    void FadeIn();
    void FadeOutThenFadeIn();
    void LoadScene(int sceneToLoad);
    void BackButton();
    void YesToQuit();
    void QuitGame();
    void Settings();
    void ButtonSound();
    void FadeOutMusic(const std::string& name);
    void FadeInSound();
    void EnableEscapeButton();
    void DisableEscapeButton();

    static void Describe(engine::TypeBuilder<SceneChanger>& t);

private:
    void SetFadeTrigger(const char* trigger);
    engine::Sequence LoadSceneWithDelay(int sceneToLoad);
    engine::Sequence QuitWithDelay();

    // The fade overlay's animation on this object, taken when it starts.
    engine::Ref<engine::Animator> myAnimator;
};
