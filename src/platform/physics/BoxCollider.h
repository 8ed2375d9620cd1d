#pragma once
// An axis-aligned box collider (scaled by the object's scale).
#include "platform/physics/Collider.h"

namespace engine {

// Aligned to a line: a ground test reads its size and the base's header together.
class alignas(64) BoxCollider final : public Collider {
public:
    Vec2 Size() const { return size_; }
    // Negative or non-finite parts are not sizes: the absolute value is kept, NaN ignored.
    void SetSize(Vec2 size);
    Bounds GetBounds() const override;

private:
    Vec2 ShapeSize() const override { return size_; }
    Vec2 size_{1, 1};
};

}  // namespace engine
