#pragma once
// A grid of tiles drawn in one colour (its alpha makes hidden scenery see-through).
#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

class Tilemap final : public Component {
public:
    Color color;
};

}  // namespace engine
