#pragma once
// Masks what lies under it in the shape of a sprite, named like a renderer's.
#include <string>

#include "platform/core/Component.h"

namespace engine {

class SpriteMask final : public Component {
public:
    std::string sprite;
};

}  // namespace engine
