// Ray and box casts of PhysicsBackend. They see the world as the last step left
// it (plus colliders added or changed since), never from inside a step.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxSweep.h"
#include "platform/physics/PhysicsBackend.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
// Longer casts are cut to this; infinity is a common way of asking for "all the way".
constexpr float kMaxCastDistance = 1e6f;
constexpr float kPointProbe = 1e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float ClampDistance(float d) { return std::min(std::max(d, 0.0f), kMaxCastDistance); }

Vec2 Normalised(Vec2 v) {
    const float len = v.Length();
    return len > 1e-12f ? v * (1.0f / len) : Vec2{};
}

}  // namespace

bool PhysicsBackend::OwnsQueryable(const b2Fixture& f, LayerMask mask) const {
    const ColliderRecord& r = ColliderOf(f);
    return r.inUse && r.simulated && !r.removing && mask.Contains(r.object->GetLayer());
}

RaycastHit PhysicsBackend::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return {};
    SyncIfMoved();
    HomeWaiting();
    distance = ClampDistance(distance);
    const Vec2 dir = Normalised(direction);
    const b2Vec2 p1(origin.x, origin.y);

    // Box2D's ray cast skips a fixture that holds the origin: look for one first.
    struct Inside final : b2QueryCallback {
        const PhysicsBackend& owner;
        LayerMask mask;
        b2Vec2 point;
        const b2Fixture* found = nullptr;
        Inside(const PhysicsBackend& o, LayerMask m, b2Vec2 p) : owner(o), mask(m), point(p) {}
        bool ReportFixture(b2Fixture* f) override {
            if (!owner.OwnsQueryable(*f, mask) || !f->TestPoint(point)) return true;
            found = f;
            return false;
        }
    } inside(*this, mask, p1);
    b2AABB probe;
    probe.lowerBound.Set(origin.x - kPointProbe, origin.y - kPointProbe);
    probe.upperBound.Set(origin.x + kPointProbe, origin.y + kPointProbe);
    world_.QueryAABB(&inside, probe);
    if (inside.found) return {ColliderOf(*inside.found).collider, origin, dir * -1.0f, 0};

    const b2Vec2 p2(origin.x + dir.x * distance, origin.y + dir.y * distance);
    if ((p2 - p1).LengthSquared() <= 0) return {};  // zero-length rays abort Box2D
    struct Nearest final : b2RayCastCallback {
        const PhysicsBackend& owner;
        LayerMask mask;
        const b2Fixture* found = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        float fraction = 1;
        Nearest(const PhysicsBackend& o, LayerMask m) : owner(o), mask(m) {}
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            if (!owner.OwnsQueryable(*f, mask)) return -1;  // not a hit, and no clipping either
            found = f;
            point = p;
            normal = n;
            fraction = t;
            return t;
        }
    } nearest(*this, mask);
    world_.RayCast(&nearest, p1, p2);
    if (!nearest.found) return {};
    return {ColliderOf(*nearest.found).collider,
            {nearest.point.x, nearest.point.y},
            {nearest.normal.x, nearest.normal.y},
            nearest.fraction * (p2 - p1).Length()};
}

RaycastHit PhysicsBackend::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                   LayerMask mask) {
    if (!Finite(origin) || !Finite(size) || !Finite(direction) || !std::isfinite(angle) || std::isnan(distance))
        return {};
    SyncIfMoved();
    HomeWaiting();
    const Vec2 dir = Normalised(direction);
    distance = dir == Vec2{} ? 0.0f : ClampDistance(distance);
    const OrientedBox moving =
        OrientedBox::Make(origin, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f}, angle * kDegToRad);
    const Vec2 extents = moving.AabbExtents();
    const Vec2 end = origin + dir * distance;

    // Candidates from the broad phase over the swept box, then an exact test on each own box.
    struct Collect final : b2QueryCallback {
        const PhysicsBackend& owner;
        LayerMask mask;
        std::vector<int>& out;
        Collect(const PhysicsBackend& o, LayerMask m, std::vector<int>& v) : owner(o), mask(m), out(v) {}
        bool ReportFixture(b2Fixture* f) override {
            if (owner.OwnsQueryable(*f, mask)) out.push_back(SlotOf(*f));
            return true;
        }
    } collect(*this, mask, candidates_);
    candidates_.clear();
    b2AABB box;
    box.lowerBound.Set(std::min(origin.x, end.x) - extents.x, std::min(origin.y, end.y) - extents.y);
    box.upperBound.Set(std::max(origin.x, end.x) + extents.x, std::max(origin.y, end.y) + extents.y);
    world_.QueryAABB(&collect, box);

    RaycastHit best;
    OrientedBox bestBox;
    for (int slot : candidates_) {
        const ColliderRecord& r = ColliderAt(slot);
        const b2Body& body = *BodyAt(r.body).body;
        const b2Vec2 c = b2Mul(body.GetTransform(), r.center);
        const OrientedBox target = OrientedBox::Make({c.x, c.y}, {r.half.x, r.half.y}, body.GetAngle() + r.angle);
        const SweepHit hit = SweepBox(moving, dir, distance, target);
        if (!hit.hit || (best && hit.distance >= best.distance)) continue;
        best = {r.collider, {}, hit.normal, hit.distance};
        bestBox = target;
    }
    if (best) best.point = bestBox.ClosestPoint(origin + dir * best.distance);
    return best;
}

}  // namespace engine
