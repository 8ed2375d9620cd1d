/*
 * Sends touches and code through SetIsOn, so both notify alike.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    // Stored before the callbacks run, so they read the new state from IsOn.
    isOn_ = value;
    for (std::size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i].Invoke(value);
}

bool Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled() || IsUnderHiddenCanvas(gameObject())) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace engine
