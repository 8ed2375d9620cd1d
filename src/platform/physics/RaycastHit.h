#pragma once
// The result of a cast; empty (false) when nothing was hit.
#include "platform/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;  // 0 when the cast starts inside the collider
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
