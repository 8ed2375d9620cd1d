// Ray and box casts of PhysicsBackend. They see the world as the last step left
// it (plus colliders added or changed since), never from inside a step.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxSweep.h"
#include "platform/physics/PhysicsBackend.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
// Longer casts are cut to this; infinity is a common way of asking for "all the way".
constexpr float kMaxCastDistance = 1e6f;
constexpr float kPointProbe = 1e-4f;

// Whether every value is finite: x - x is 0 for those, not a number for infinities and NaN.
template <class... Floats>
bool Finite(Floats... values) {
    return ((values - values) + ...) == 0;
}

float ClampDistance(float d) { return std::min(std::max(d, 0.0f), kMaxCastDistance); }

Vec2 Normalised(Vec2 v) {
    const float len = v.Length();
    return len > 1e-12f ? v * (1.0f / len) : Vec2{};
}

// One search: Box2D's own ray test skips a collider that holds the origin, so each
// candidate is first tested for that (a hit at distance 0 that ends the search). One
// object, so that the walk reaches all of it through one reference.
struct RaySearch {
    b2Vec2 origin;
    const CastTarget* found = nullptr;
    bool fromInside = false;
    b2RayCastOutput nearest{};

    float operator()(const b2RayCastInput& input, const CastTarget& t) {
        if (!t.queryable) return -1;  // not a hit, and no clipping either
        if (t.MayHold(origin) && t.TestPoint(origin)) {
            found = &t;
            fromInside = true;
            return 0;
        }
        b2RayCastOutput out;
        if (!t.RayCast(&out, input)) return -1;
        found = &t;
        nearest = out;
        return out.fraction;
    }
};

RaycastHit FindRay(CastIndex& index, Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    distance = ClampDistance(distance);
    const Vec2 dir = Normalised(direction);
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + dir.x * distance, origin.y + dir.y * distance);

    if ((p2 - p1).LengthSquared() <= 0) {
        // No ray to cast (Box2D aborts on one): only a collider holding the origin counts.
        RaycastHit hit;
        b2AABB probe;
        probe.lowerBound.Set(origin.x - kPointProbe, origin.y - kPointProbe);
        probe.upperBound.Set(origin.x + kPointProbe, origin.y + kPointProbe);
        index.Query(mask, probe, [&](const CastTarget& t) {
            if (!t.queryable || !t.MayHold(p1) || !t.TestPoint(p1)) return true;
            hit = {t.collider, origin, dir * -1.0f, 0};
            return false;
        });
        return hit;
    }

    RaySearch search{p1};
    index.RayCast(mask, {p1, p2, 1}, search);
    const CastTarget* found = search.found;
    if (!found) return {};
    if (search.fromInside) return {found->collider, origin, dir * -1.0f, 0};
    const b2RayCastOutput& nearest = search.nearest;
    const b2Vec2 point = p1 + nearest.fraction * (p2 - p1);
    return {found->collider,
            {point.x, point.y},
            {nearest.normal.x, nearest.normal.y},
            nearest.fraction * (p2 - p1).Length()};
}

// A box swept against each candidate the index walks over, keeping the nearest hit. One
// object, so that the walk reaches all of it through one reference.
struct BoxSearch {
    OrientedBox moving;
    Vec2 dir;
    float distance;
    const CastTarget* best = nullptr;
    SweepHit nearest{};

    bool operator()(const CastTarget& t) {
        if (!t.queryable) return true;
        // A box square to the world (nearly every cast) is swept against others square to it
        // by a slab test on both.
        const SweepHit hit = moving.Square() && t.box.Square()
                                 ? SweepSquareBox(moving.center, moving.half, dir, distance, t.box)
                                 : SweepBox(moving, dir, distance, t.box);
        if (!hit.hit || (best && hit.distance >= nearest.distance)) return true;
        best = &t;
        nearest = hit;
        return true;
    }
};

RaycastHit FindBox(CastIndex& index, Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                   LayerMask mask) {
    const Vec2 dir = Normalised(direction);
    distance = dir == Vec2{} ? 0.0f : ClampDistance(distance);
    const Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    BoxSearch search{OrientedBox::Make(origin, half, angle * kDegToRad), dir, distance};
    const Vec2 extents = search.moving.AabbExtents();
    const Vec2 end = origin + dir * distance;

    // Candidates from the index over the swept box, then an exact test on each own box.
    b2AABB box;
    box.lowerBound.Set(std::min(origin.x, end.x) - extents.x, std::min(origin.y, end.y) - extents.y);
    box.upperBound.Set(std::max(origin.x, end.x) + extents.x, std::max(origin.y, end.y) + extents.y);
    index.Query(mask, box, search);
    if (!search.best) return {};
    const SweepHit& nearest = search.nearest;
    return {search.best->collider, search.best->box.ClosestPoint(origin + dir * nearest.distance), nearest.normal,
            nearest.distance};
}

// A cast's arguments as the memo compares them.
CastMemo::Key RayKey(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return CastMemo::KeyOf(mask.value, origin, direction, Vec2{distance, 0});
}

CastMemo::Key BoxKey(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask) {
    return CastMemo::KeyOf(mask.value, origin, size, direction, Vec2{angle, distance});
}

// A new answer, kept for as long as the index stands as it is.
RaycastHit Kept(const CastIndex& index, CastMemo& memo, const CastMemo::Key& key, const RaycastHit& hit) {
    memo.Keep(key, index.Epoch(), hit);  // read after the search, which may rebuild the grid
    return hit;
}

}  // namespace

void PhysicsBackend::CatchUpForCast() {
    if (engine_.AnyObjectMoved()) SyncIfMoved();
    if (!waiting_.empty()) HomeWaiting();
}

bool PhysicsBackend::Queryable(const ColliderRecord& r) const {
    return r.inUse && r.simulated && !r.removing && r.fixture && r.fixture->GetBody()->IsEnabled();
}

// A cast repeated in a world that has not changed since is answered as it was (bad
// input included: it finds nothing again). That is most casts: a character tests
// for ground several times a frame.
RaycastHit PhysicsBackend::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    ReadyForCast();
    if (const RaycastHit* known = index_.RayMemo().Find(RayKey(origin, direction, distance, mask), index_.Epoch()))
        return *known;
    return NewRaycast(origin, direction, distance, mask);
}

RaycastHit PhysicsBackend::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                   LayerMask mask) {
    ReadyForCast();
    if (const RaycastHit* known =
            index_.BoxMemo().Find(BoxKey(origin, size, angle, direction, distance, mask), index_.Epoch()))
        return *known;
    return NewBoxCast(origin, size, angle, direction, distance, mask);
}

// Out of line (the attribute), so that the repeats' path above stays small enough to inline.
[[gnu::noinline]] RaycastHit PhysicsBackend::NewRaycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    const bool valid = Finite(origin.x, origin.y, direction.x, direction.y) && !std::isnan(distance);
    return Kept(index_, index_.RayMemo(), RayKey(origin, direction, distance, mask),
                valid ? FindRay(index_, origin, direction, distance, mask) : RaycastHit{});
}

[[gnu::noinline]] RaycastHit PhysicsBackend::NewBoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction,
                                                        float distance, LayerMask mask) {
    const bool valid =
        Finite(origin.x, origin.y, size.x, size.y, direction.x, direction.y, angle) && !std::isnan(distance);
    return Kept(index_, index_.BoxMemo(), BoxKey(origin, size, angle, direction, distance, mask),
                valid ? FindBox(index_, origin, size, angle, direction, distance, mask) : RaycastHit{});
}

}  // namespace engine
