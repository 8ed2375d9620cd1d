#pragma once
// A panel of widgets, shown or hidden as a whole. Widgets under a hidden canvas
// cannot be pressed.
#include "platform/core/Component.h"

namespace engine {

class Canvas final : public Component {
public:
    bool IsShown() const { return IsEnabled(); }
    void SetShown(bool shown) { SetEnabled(shown); }
};

}  // namespace engine
