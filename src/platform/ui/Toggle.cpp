#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    for (std::size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i].Invoke(value);
}

}  // namespace engine
