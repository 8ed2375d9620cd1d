#pragma once
// The title scene: its prompt blinks, shown and hidden for blinkTime seconds of
// scaled time each (hidden first), and its buttons play named sounds.
#include <string>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

class TitleScreen : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<TitleScreen>& t);

    void Start() override;
    void Update() override;

    void PlaySound(const std::string& soundName);

    engine::Ref<engine::Text> buttonToBlink;
    float blinkTime = 0;
    float timer = 0;
    bool isShowing = false;

private:
    void ButtonBlink(bool value);
};
