#pragma once
// What an input action hands to its handler method.
#include "platform/core/Math.h"

namespace engine {

struct InputContext {
    enum class Phase { Started, Performed, Canceled };
    Vec2 value{};  // 2D actions; buttons read 1 when pressed
    Phase phase = Phase::Performed;
    Vec2 ReadVec2() const { return value; }
    bool IsPressed() const { return value.x != 0 || value.y != 0; }
};

}  // namespace engine
