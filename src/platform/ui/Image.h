#pragma once
// A picture widget, shown or hidden.
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Image final : public Component {
public:
    std::string sprite;
    bool IsShown() const { return IsEnabled(); }
    void SetShown(bool shown) { SetEnabled(shown); }
};

}  // namespace engine
