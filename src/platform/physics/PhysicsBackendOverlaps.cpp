// Box2D makes contacts only where a dynamic body takes part, so a kinematic
// platform would never feel a static trigger (a "Wall"). The backend looks for
// those overlaps itself after each step and reports them as trigger contacts,
// which then begin, stay and end like any other.
#include <algorithm>

#include "platform/physics/PhysicsBackend.h"

namespace engine {

void PhysicsBackend::FindOverlaps() {
    for (Overlap& o : overlaps_) o.seen = false;
    struct Finder final : b2QueryCallback {
        PhysicsBackend& owner;
        int self = -1;
        int selfBody = -1;
        Finder(PhysicsBackend& o) : owner(o) {}
        bool ReportFixture(b2Fixture* f) override {
            const int other = SlotOf(*f);
            ColliderRecord& mine = owner.ColliderAt(self);
            const ColliderRecord& theirs = owner.ColliderAt(other);
            const b2Body* body = f->GetBody();
            if (other == self || theirs.body == selfBody || body->GetType() == b2_dynamicBody) return true;
            // Between two kinematic bodies, the one in the lower slot reports.
            if (body->GetType() == b2_kinematicBody && theirs.body < selfBody) return true;
            if (!mine.fixture->IsSensor() && !f->IsSensor()) return true;
            if (!owner.filter_.ShouldCollide(mine.fixture, f)) return true;
            if (!b2TestOverlap(mine.fixture->GetShape(), 0, f->GetShape(), 0, mine.fixture->GetBody()->GetTransform(),
                               body->GetTransform()))
                return true;
            for (Overlap& o : owner.overlaps_)
                if (o.a == self && o.b == other && owner.ledger_.IsLive(o.pair, o.generation)) {
                    o.seen = true;
                    return true;
                }
            const std::uint32_t p = owner.ledger_.BeginOverlap(self, other);
            owner.overlaps_.push_back({self, other, p, owner.ledger_.GenerationOf(p), true});
            return true;
        }
    } finder(*this);
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const BodyRecord& b = bodies_[i];
        if (!b.inUse || !b.body || b.body->GetType() != b2_kinematicBody || !b.body->IsEnabled()) continue;
        finder.selfBody = static_cast<int>(i);
        for (int c : b.colliders) {
            const ColliderRecord& r = ColliderAt(c);
            if (!r.fixture || !r.simulated) continue;
            finder.self = c;
            world_.QueryAABB(&finder, r.fixture->GetAABB(0));
        }
    }
    std::erase_if(overlaps_, [this](const Overlap& o) {
        if (o.seen) return false;
        ledger_.EndOverlap(o.pair, o.generation);
        return true;
    });
}

void PhysicsBackend::EndOverlapsOf(int colliderSlot) {
    std::erase_if(overlaps_, [&](const Overlap& o) {
        if (o.a != colliderSlot && o.b != colliderSlot) return false;
        ledger_.EndOverlap(o.pair, o.generation);
        return true;
    });
}

}  // namespace engine
