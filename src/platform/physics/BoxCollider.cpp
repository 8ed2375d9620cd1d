#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

void BoxCollider::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

Bounds BoxCollider::GetBounds() const {
    const GameObject& o = gameObject();
    const Vec3 scale = o.LossyScale();
    const Vec2 offset{Offset().x * scale.x, Offset().y * scale.y};
    const Vec2 half{std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f};
    const float r = o.Rotation() * 0.017453292f;
    // Unturned, as nearly every box is: cos and sin of 0 are exactly 1 and 0.
    const float c = r == 0 ? 1.0f : std::cos(r), s = r == 0 ? 0.0f : std::sin(r);
    const Vec2 center = o.Position().xy() + Vec2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    // A turned box is wrapped in the axis-aligned box around it.
    const Vec2 extents{half.x * std::fabs(c) + half.y * std::fabs(s), half.x * std::fabs(s) + half.y * std::fabs(c)};
    return {center, extents * 2.0f};
}

}  // namespace engine
