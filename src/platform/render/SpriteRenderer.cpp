/*
 * Takes absolute sizes, so an object flipped by a negative scale keeps positive bounds; rotation
 * is ignored.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

Bounds SpriteRenderer::GetBounds() const {
    const Vec3 p = gameObject().Position();
    const Vec3 s = gameObject().LossyScale();
    return {p.xy(), {std::fabs(size.x * s.x), std::fabs(size.y * s.y)}};
}

}  // namespace engine
