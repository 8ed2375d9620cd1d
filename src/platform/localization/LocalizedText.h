#pragma once
// Makes a text label show the selected locale's text of a key: on creation and
// whenever another locale is selected. Until a locale is selected the label keeps
// its authored text.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Text;

class LocalizedText final : public Component {
public:
    std::string key;
    // The label to fill; when unset, the Text on this object.
    Ref<Text> label;

    void Awake() override;
    // Shows the key's text in the selected locale, if one is selected and the key is set.
    void Refresh();
};

}  // namespace engine
