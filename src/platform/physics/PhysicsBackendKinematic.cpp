// What kinematic bodies need beyond Box2D.
//
// Riders: a body standing on a moving kinematic body moves with it, whether the
// platform moves by its velocity or is put in place by game code since the last
// step (then it glides there over the step, as a move to a point does). Game code writes a standing body's velocity
// every frame (a player at rest writes 0), so friction alone could never carry it; instead, for the length of each
// step, the platform's motion is added to the rider's velocity and taken off again after, and game code keeps seeing
// the velocity it set.
//
// Trigger overlaps: Box2D makes contacts only where a dynamic body takes part,
// so a kinematic platform would never feel a static trigger (a "Wall"). The
// backend looks for those overlaps itself after each step and reports them as
// trigger contacts, which then begin, stay and end like any other.
#include <algorithm>

#include "platform/physics/PhysicsBackend.h"

namespace engine {

void PhysicsBackend::CarryRiders(float seconds) {
    riders_.clear();
    for (int slot : kinematic_) {
        BodyRecord& b = BodyAt(slot);
        if (b.body->GetType() != b2_kinematicBody || !b.body->IsEnabled()) continue;
        const b2Vec2 placed = b.body->GetPosition() - b.steppedTo;
        if ((placed.x != 0 || placed.y != 0) && !b.hasMoveTarget) {
            // Put in place by game code: it glides there over this step instead, so that
            // what stands on it moves with it and feels no slip, and lands exactly there.
            b.moveTarget = b.body->GetPosition();
            b.hasMoveTarget = true;
            b.velocityBeforeMove = b.body->GetLinearVelocity();
            b.body->SetTransform(b.steppedTo, b.body->GetAngle());
            b.body->SetLinearVelocity(b.velocityBeforeMove + (1.0f / seconds) * placed);
        }
        const b2Vec2 v = b.body->GetLinearVelocity();
        if (v.x == 0 && v.y == 0) continue;
        for (b2ContactEdge* edge = b.body->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            b2Body* other = edge->other;
            if (!contact->IsTouching() || !contact->IsEnabled() || other->GetType() != b2_dynamicBody) continue;
            if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            // The normal points from A to B: the rider must lie above the platform.
            const float up = contact->GetFixtureA()->GetBody() == b.body ? manifold.normal.y : -manifold.normal.y;
            if (up < kRiderNormal) continue;
            const bool known =
                std::any_of(riders_.begin(), riders_.end(), [&](const Rider& r) { return r.body == other; });
            if (known) continue;
            riders_.push_back({other, v});
            other->SetLinearVelocity(other->GetLinearVelocity() + v);
        }
    }
}

void PhysicsBackend::SetRidersDown() {
    for (const Rider& r : riders_) r.body->SetLinearVelocity(r.body->GetLinearVelocity() - r.carried);
    riders_.clear();
}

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
    for (int slot : kinematic_) {
        const BodyRecord& b = BodyAt(slot);
        if (b.body->GetType() != b2_kinematicBody || !b.body->IsEnabled()) continue;
        finder.selfBody = slot;
        for (int c = b.firstCollider; c >= 0; c = ColliderAt(c).nextOnBody) {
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
