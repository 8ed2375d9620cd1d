#pragma once
// Draws one sprite by name at the object, tinted by a colour. Its bounds are the
// sprite's size in world units times the object's scale, around its position.
#include <string>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    std::string sprite;
    // The sprite's size in world units at scale 1.
    Vec2 size{1, 1};
    Color color;

    Bounds GetBounds() const override;
};

}  // namespace engine
