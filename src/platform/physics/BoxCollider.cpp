/*
 * Stores a box's size and works out the world bounds of a turned one.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

Bounds BoxCollider::TurnedBounds(float r) const {
    const GameObject& o = gameObject();
    const Vec3 scale = o.LossyScale();
    // The offset keeps the scale's sign, so a mirrored object mirrors it; the size does not.
    const Vec2 offset{Offset().x * scale.x, Offset().y * scale.y};
    const Vec2 size{std::fabs(size_.x * scale.x), std::fabs(size_.y * scale.y)};
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 center = o.Position().xy() + Vec2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
    // A 4 by 2 box turned a quarter gets bounds of about 2 by 4.
    return {center, {size.x * std::fabs(c) + size.y * std::fabs(s), size.x * std::fabs(s) + size.y * std::fabs(c)}};
}

}  // namespace engine
