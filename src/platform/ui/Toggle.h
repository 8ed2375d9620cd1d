#pragma once
// An on/off widget; onValueChanged receives the new state.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Callback.h"

namespace engine {

class Toggle final : public Component {
public:
    bool interactable = true;
    std::vector<Callback> onValueChanged;

    bool IsOn() const { return isOn_; }
    // Sets the state and runs onValueChanged when it changed.
    void SetIsOn(bool value);
    // Sets the state without running the callbacks.
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

private:
    bool isOn_ = false;
};

}  // namespace engine
