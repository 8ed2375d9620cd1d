/*
 * Counts a timer down each frame, flips the visibility flag when it drops below zero and passes
 * that flag to the prompt.
 */
#include "menus/TitleScreen.h"

#include "audio/AudioManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void TitleScreen::Describe(engine::TypeBuilder<TitleScreen>& t) {
    t.Field("buttonToBlink", &TitleScreen::buttonToBlink);
    t.Field("blinkTime", &TitleScreen::blinkTime);
    t.Field("timer", &TitleScreen::timer);
    t.Field("isShowing", &TitleScreen::isShowing);
    t.Entry("PlaySound", &TitleScreen::PlaySound);
}

// Replaces any timer value set beforehand; starting from 0 would flip the prompt on the first
// frame that takes time.
void TitleScreen::Start() { timer = blinkTime; }

void TitleScreen::Update() {
    timer -= engine::Time::DeltaTime();
    if (timer < 0) {
        // The overshoot is dropped: each phase lasts a little over blinkTime.
        isShowing = !isShowing;
        timer = blinkTime;
    }
    // Applied every frame, so the prompt matches the initial flag before the first flip.
    ButtonBlink(isShowing);
}

void TitleScreen::PlaySound(const std::string& soundName) {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip(soundName, false);
}

void TitleScreen::ButtonBlink(bool value) {
    if (auto* prompt = buttonToBlink.get()) prompt->SetShown(value);
}
