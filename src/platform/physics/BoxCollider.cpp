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
    const Vec2 size{std::fabs(size_.x * scale.x), std::fabs(size_.y * scale.y)};
    const Vec2 at = o.Position().xy();
    const float r = o.Rotation() * 0.017453292f;
    // Unturned, as nearly every box is: its own box.
    if (r == 0) return {at + offset, size};
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 center = at + Vec2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    // A turned box is wrapped in the axis-aligned box around it.
    return {center, {size.x * std::fabs(c) + size.y * std::fabs(s), size.x * std::fabs(s) + size.y * std::fabs(c)}};
}

}  // namespace engine
