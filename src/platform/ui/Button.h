#pragma once
// A pressable widget. onClick runs on a click; onPress / onRelease run when it is
// pressed down and let go (passing true / false to entries that take a bool).
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Callback.h"

namespace engine {

class Button final : public Component {
public:
    bool interactable = true;
    std::vector<Callback> onClick;
    std::vector<Callback> onPress;
    std::vector<Callback> onRelease;

    // False when it cannot be used: not interactable, switched off, inactive, under a hidden
    // canvas, or behind an image on its object that receives no touches.
    bool IsUsable() const;
    // Each runs its callbacks and returns true when the button is usable. Release
    // also lets go of a button pressed while it was usable.
    bool Click();
    bool Press();
    bool Release();
    bool IsPressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace engine
