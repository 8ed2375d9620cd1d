#pragma once
// An axis-aligned box collider (scaled by the object's scale).
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace engine {

// Aligned to a line: a ground test reads its size and the base's header together.
class alignas(64) BoxCollider final : public Collider {
public:
    Vec2 Size() const { return size_; }
    // Negative or non-finite parts are not sizes: the absolute value is kept, NaN ignored.
    void SetSize(Vec2 size);
    // Inline for an unturned box, as nearly every box is (game code asks for it every frame).
    Bounds GetBounds() const override;

private:
    static constexpr float kDegToRad = 0.017453292f;
    Vec2 ShapeSize() const override { return size_; }
    // The axis-aligned box around the turned one. Out of line, so that the common case
    // stays small enough to be inlined where it is asked for.
    [[gnu::noinline]] Bounds TurnedBounds(float radians) const;
    Vec2 size_{1, 1};
};

// Always inlined (the attribute): callers mostly want one part of it, and the rest folds away.
[[gnu::always_inline]] inline Bounds BoxCollider::GetBounds() const {
    const GameObject& o = gameObject();
    const float r = o.Rotation() * kDegToRad;
    if (r != 0) [[unlikely]]
        return TurnedBounds(r);
    const Vec3 scale = o.LossyScale();
    return {o.Position().xy() + Vec2{Offset().x * scale.x, Offset().y * scale.y},
            {std::fabs(size_.x * scale.x), std::fabs(size_.y * scale.y)}};
}

}  // namespace engine
