/*
 * Answers Box2D's question whether two fixtures may touch from the backend's collider records and
 * a table of ignored layer pairs. Each pair is written in both rows, so the order of the fixtures
 * does not matter.
 */
#include "platform/physics/LayerFilter.h"

#include "platform/physics/PhysicsBackend.h"

namespace engine {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const ColliderRecord& ra = backend_.ColliderOf(*a);
    const ColliderRecord& rb = backend_.ColliderOf(*b);
    return ra.simulated && rb.simulated && !IsIgnored(ra.layer, rb.layer);
}

void LayerFilter::SetIgnored(int a, int b, bool ignore) {
    const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    if (ignore) {
        ignored_[ua] |= 1u << ub;
        ignored_[ub] |= 1u << ua;
    } else {
        ignored_[ua] &= ~(1u << ub);
        ignored_[ub] &= ~(1u << ua);
    }
}

}  // namespace engine
