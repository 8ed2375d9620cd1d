/*
 * Turns button presses into fades, sounds, panels and scene changes. Each fade goes through
 * SetFadeTrigger, which sets one named trigger on this object's animator. Loading and quitting
 * pair FadeOut with a sequence that waits FADE_SECONDS, so the call returns at once and the change
 * comes later, leaving time for the fade. Canvases, image, animator and audio manager are each
 * checked for null, so a scene may leave them out.
 */
#include "flow/SceneChanger.h"

#include "audio/AudioManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace {

// A scene load follows the fade-out by this many seconds of scaled time.
constexpr float FADE_SECONDS = 1.0f;
constexpr int TARGET_FRAME_RATE = 60;

}  // namespace

void SceneChanger::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    // Both panels start hidden, whatever state the scene gave them.
    if (auto* canvas = quitCanvas.get()) canvas->SetShown(false);
    if (auto* canvas = settingsCanvas.get()) canvas->SetShown(false);
}

void SceneChanger::SetFadeTrigger(const char* trigger) {
    engine::Animator* animator = myAnimator.get();
    // Asked before it started (from another object's start): take the animation now.
    if (!animator && !HasStarted()) animator = gameObject().GetComponent<engine::Animator>();
    // With no animator the fade is skipped, but a load or quit still goes ahead, since its
    // sequence waits on time and not on the animation.
    if (animator) animator->SetTrigger(trigger);
}

void SceneChanger::FadeOut() { SetFadeTrigger("FadeOut"); }

void SceneChanger::FadeIn() { SetFadeTrigger("FadeIn"); }

void SceneChanger::FadeOutThenFadeIn() { SetFadeTrigger("FadeOutThenFadeIn"); }

void SceneChanger::LoadScene(int sceneToLoad) {
    FadeOut();
    StartSequence(LoadSceneWithDelay(sceneToLoad));
}

// Steps by build index: from scene 3 it loads scene 2, while scene 1 shows the quit canvas
// instead, so this button does not lead back to scene 0.
void SceneChanger::BackButton() {
    const int current = engine::SceneManager::ActiveSceneBuildIndex();
    if (current == 1) {
        if (auto* canvas = quitCanvas.get()) canvas->SetShown(true);
    } else if (current > 1) {
        LoadScene(current - 1);
    }
    // Scene 0 has no scene below it: only the sound.
    ButtonSound();
}

void SceneChanger::YesToQuit() { QuitGame(); }

void SceneChanger::QuitGame() {
    FadeOut();
    StartSequence(QuitWithDelay());
}

void SceneChanger::Settings() {
    if (auto* canvas = settingsCanvas.get()) canvas->SetShown(true);
    ButtonSound();
}

void SceneChanger::ButtonSound() {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("Menu", false);
}

// No fade is made here: how the clip ends is up to StopClip.
void SceneChanger::FadeOutMusic(const std::string& name) {
    if (auto* audio = AudioManager::instance.get()) audio->StopClip(name);
}

void SceneChanger::FadeInSound() {}

void SceneChanger::EnableEscapeButton() {
    if (auto* image = escapeButton.get()) image->SetShown(true);
}

void SceneChanger::DisableEscapeButton() {
    if (auto* image = escapeButton.get()) image->SetShown(false);
}

// The index is taken by value, so the coroutine keeps its own copy through the wait, after
// LoadScene has returned.
engine::Sequence SceneChanger::LoadSceneWithDelay(int sceneToLoad) {
    co_await engine::WaitForSeconds(FADE_SECONDS);
    engine::SceneManager::LoadScene(sceneToLoad);
}

engine::Sequence SceneChanger::QuitWithDelay() {
    co_await engine::WaitForSeconds(FADE_SECONDS);
    engine::Application::Quit();
}

void SceneChanger::Describe(engine::TypeBuilder<SceneChanger>& t) {
    t.Field("escapeButton", &SceneChanger::escapeButton);
    t.Field("quitCanvas", &SceneChanger::quitCanvas);
    t.Field("settingsCanvas", &SceneChanger::settingsCanvas);
    t.Entry("FadeOut", &SceneChanger::FadeOut);
    t.Entry("FadeIn", &SceneChanger::FadeIn);
    t.Entry("FadeOutThenFadeIn", &SceneChanger::FadeOutThenFadeIn);
    t.Entry("LoadScene", &SceneChanger::LoadScene);
    t.Entry("BackButton", &SceneChanger::BackButton);
    t.Entry("YesToQuit", &SceneChanger::YesToQuit);
    t.Entry("QuitGame", &SceneChanger::QuitGame);
    t.Entry("Settings", &SceneChanger::Settings);
    t.Entry("ButtonSound", &SceneChanger::ButtonSound);
    t.Entry("FadeOutMusic", &SceneChanger::FadeOutMusic);
    t.Entry("FadeInSound", &SceneChanger::FadeInSound);
    t.Entry("EnableEscapeButton", &SceneChanger::EnableEscapeButton);
    t.Entry("DisableEscapeButton", &SceneChanger::DisableEscapeButton);
}
