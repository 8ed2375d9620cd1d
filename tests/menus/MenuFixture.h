#pragma once
// A menu scene under test: a fresh progress store, a registered sound service
// with a "Menu" sound, and helpers to place widgets as a scene would.
#include <stdexcept>
#include <string>
#include <string_view>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "menus/MenusTypes.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/ProgressFixture.h"

namespace menu_test {

class MenuFixture : public testing_support::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // Widgets call the menus' entry points by name, as scenes bind them.
        RegisterMenusTypes(engine().System<engine::TypeRegistry>());
        service = &sound_test::PlaceSoundService(engine(), sound_test::LevelSounds());
        Frames(1);
    }

    // Objects made between the two calls get their creation handlers together, as a scene load gives them.
    void Place() { engine().BeginCreationGroup(); }
    void Placed() { engine().EndCreationGroup(); }

    template <class T>
    T& Widget(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine().CreateObject(name, parent).AddComponent<T>();
    }

    const Sound& Entry(const std::string& name) const {
        for (const Sound& s : service->sounds)
            if (s.name == name) return s;
        throw std::invalid_argument(name);
    }
    bool IsPlaying(const std::string& name) const { return Entry(name).source->IsPlaying(); }
    void StopMenuSound() { service->StopClipWithoutFade("Menu"); }

    // Whether a warning line begins with text.
    bool Warned(std::string_view text) {
        for (const auto& line : TheLog().Lines())
            if (line.level == engine::Log::Level::Warning && line.text.starts_with(text)) return true;
        return false;
    }

    AudioManager* service = nullptr;
};

}  // namespace menu_test
