#pragma once
// An on/off widget; onValueChanged receives the new state.
//
// The rule for code that sets the state: SetIsOn notifies onValueChanged exactly
// when the state changes, as a touch does; SetIsOnWithoutNotify never notifies.
// A scene file's "isOn" sets the state without notifying.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Callback.h"

namespace engine {

class Toggle final : public Component {
public:
    bool interactable = true;
    std::vector<Callback> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    // A touch: flips the state and notifies; false (and nothing changes) when the
    // toggle is not interactable, switched off, inactive or under a hidden canvas.
    bool Click();

private:
    bool isOn_ = false;
};

}  // namespace engine
