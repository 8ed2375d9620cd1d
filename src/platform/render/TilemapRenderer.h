#pragma once
// Draws the tilemap of its object with a material.
#include "platform/render/Renderer.h"

namespace engine {

class TilemapRenderer final : public Renderer {};

}  // namespace engine
