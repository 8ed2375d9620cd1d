#pragma once
// An axis-aligned box in world units.
#include "platform/core/Math.h"

namespace engine {

struct Bounds {
    Vec2 center{};
    Vec2 size{};
    Vec2 Extents() const { return size * 0.5f; }
    Vec2 Min() const { return center - Extents(); }
    Vec2 Max() const { return center + Extents(); }
};

}  // namespace engine
