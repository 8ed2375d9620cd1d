/*
 * Carries the music and sound switches between the stored preferences text, the shared record and
 * the audio manager. On the settings screen Start loads the text into the record and the record
 * into the toggles; from then on the toggle handlers change only the audio and the indicators, and
 * OkSave copies the toggles into the record and stores it. Without a canvas Start just passes the
 * record to the audio.
 */
#include "menus/Settings.h"

#include <string>

#include "audio/AudioManager.h"
#include "menus/LevelButton.h"
#include "menus/SettingsDataAsset.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"

namespace {

// A toggle that is not set counts as off, so OkSave would store false for it.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    const engine::Toggle* t = toggle.get();
    return t && t->IsOn();
}

void ShowWhenOff(const engine::Ref<engine::Image>& indicator, const engine::Ref<engine::Toggle>& toggle) {
    if (auto* image = indicator.get()) image->SetShown(!IsOn(toggle));
}

}  // namespace

void Settings::Describe(engine::TypeBuilder<Settings>& t) {
    t.Field("settingsData", &Settings::settingsData);
    t.Field("musicToggle", &Settings::musicToggle);
    t.Field("soundToggle", &Settings::soundToggle);
    t.Field("musicToggleIndicator", &Settings::musicToggleIndicator);
    t.Field("soundToggleIndicator", &Settings::soundToggleIndicator);
    t.Entry("EnableMusic", &Settings::EnableMusic);
    t.Entry("EnableSound", &Settings::EnableSound);
    t.Entry("OkSave", &Settings::OkSave);
    t.Entry("PlayMenuSFX", &Settings::PlayMenuSFX);
    t.Entry("EraseDataButton", &Settings::EraseDataButton);
}

void Settings::Start() {
    if (gameObject().GetComponent<engine::Canvas>())
        StartSettingsScreen();
    else
        ApplyRecord();
    engine::Application::SetQuitOnBackKey(true);
}

// Reads the toggle rather than the record, so a choice is heard before OkSave. The volume exists
// only in the record, hence no call without one.
void Settings::EnableMusic() {
    if (auto* audio = AudioManager::instance.get(); audio && settingsData)
        audio->SetMusic(IsOn(musicToggle), settingsData->musicVolume);
    ShowWhenOff(musicToggleIndicator, musicToggle);
}

void Settings::EnableSound() {
    if (auto* audio = AudioManager::instance.get()) audio->SetSound(IsOn(soundToggle));
    ShowWhenOff(soundToggleIndicator, soundToggle);
}

void Settings::OkSave() {
    PlayMenuSFX();
    if (!settingsData) return;
    // The record has to change before ToJson reads it. The volume has no control here and is
    // stored as it stands.
    settingsData->isMusicEnabled = IsOn(musicToggle);
    settingsData->isSoundEnabled = IsOn(soundToggle);
    engine::PlayerPrefs::SetString(PREFERENCES_KEY, settingsData->ToJson());
    engine::PlayerPrefs::Save();
}

void Settings::PlayMenuSFX() {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("Menu", false);
}

void Settings::EraseDataButton() {
    LevelSystem::EraseData();
    SaveSystem::SaveGame();
    // Comes last because the buttons read LevelSystem again. By their own rule, those already open
    // stay open.
    engine().ForEachObjectOfType<LevelButton>([](LevelButton& button) { button.RefreshData(); });
}

void Settings::StartSettingsScreen() {
    const std::string stored = engine::PlayerPrefs::GetString(PREFERENCES_KEY);
    // With no stored text the record keeps the values it already has.
    if (!stored.empty() && settingsData) {
        const std::string problems = settingsData->Overwrite(stored);
        if (!problems.empty())
            engine::Debug::LogWarning("The stored settings cannot all be read (" + problems +
                                      "); the rest keeps its values");
    }
    // Setting the state does not notify: the sound switch is applied only by its toggle's handler.
    if (settingsData) {
        if (auto* toggle = musicToggle.get()) toggle->SetIsOnWithoutNotify(settingsData->isMusicEnabled);
        if (auto* toggle = soundToggle.get()) toggle->SetIsOnWithoutNotify(settingsData->isSoundEnabled);
    }
    ShowWhenOff(musicToggleIndicator, musicToggle);
    ShowWhenOff(soundToggleIndicator, soundToggle);
    // Setting the toggles ran no handler, so the music is applied by hand, after the toggles hold
    // the record's values, because EnableMusic reads its toggle.
    EnableMusic();
}

// Takes the record as it is and does not look at the preferences: in this class the stored text is
// read only when a settings screen starts.
void Settings::ApplyRecord() {
    auto* audio = AudioManager::instance.get();
    if (!audio || !settingsData) return;
    audio->SetMusic(settingsData->isMusicEnabled, settingsData->musicVolume);
    audio->SetSound(settingsData->isSoundEnabled);
}
