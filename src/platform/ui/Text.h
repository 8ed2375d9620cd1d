/*
 * Its visibility is the component's enabled flag, so hiding a label and disabling it are the same.
 */
#pragma once
// A text label.
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Text final : public Component {
public:
    std::string text;
    bool IsShown() const { return IsEnabled(); }
    void SetShown(bool shown) { SetEnabled(shown); }
};

}  // namespace engine
