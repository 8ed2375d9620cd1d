#pragma once
// The music and sound switches. On an object with a canvas of its own it is the
// settings screen (toggles, OK, erase), which loads the stored entry "Settings"
// onto the shared record when it starts; anywhere else it only applies the
// record's switches to the sound service when its scene starts.
#include <memory>

#include "menus/SettingsData.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

class Settings : public engine::Behaviour {
public:
    static constexpr const char* PREFERENCES_KEY = "Settings";

    static void Describe(engine::TypeBuilder<Settings>& t);

    void Start() override;

    void EnableMusic();
    void EnableSound();
    void OkSave();
    void PlayMenuSFX();
    void EraseDataButton();

    std::shared_ptr<SettingsData> settingsData;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Image> musicToggleIndicator;
    engine::Ref<engine::Image> soundToggleIndicator;

private:
    void StartSettingsScreen();
    void ApplyRecord();
};
