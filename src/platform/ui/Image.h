#pragma once
// A picture widget, shown or hidden. An image that does not receive touches lets
// none reach the button on its object.
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Image final : public Component {
public:
    std::string sprite;
    bool raycastTarget = true;

    bool IsShown() const { return IsEnabled(); }
    void SetShown(bool shown) { SetEnabled(shown); }
    bool ReceivesTouches() const { return raycastTarget; }
    void SetReceivesTouches(bool value) { raycastTarget = value; }
};

}  // namespace engine
