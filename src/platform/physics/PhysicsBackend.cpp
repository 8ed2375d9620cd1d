/*
 * Keeps Box2D's bodies and fixtures in step with the engine's objects, both ways. Records live in
 * tables indexed by slot, are chained by slot numbers and are reused through free lists. A new
 * collider only waits; HomeWaiting later gives it a fixture on the nearest rigid body at or above
 * its object, or on a static body of its own. Step takes in the moves made by game code, runs the
 * world, writes positions back to the objects and only then lets the ledger call handlers. Version
 * numbers tell a move already taken in from a new one.
 */
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
// Box2D needs boxes with some area; a collider scaled to nothing stays this small.
constexpr float kMinHalfExtent = 0.001f;

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Same(b2Vec2 a, b2Vec2 b) { return a.x == b.x && a.y == b.y; }
// Bit for bit: -0 and 0 compare equal but are not the same copy.
bool Identical(b2Vec2 a, b2Vec2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

// A freed slot if there is one, else a new record at the end.
template <class Record>
int TakeSlot(std::vector<Record>& records, std::vector<int>& freed) {
    // Growing the table may move every record, so a reference taken before this call must not be
    // used after it. A reused slot still holds its last owner's values; the callers reset them.
    if (freed.empty()) {
        records.emplace_back();
        return static_cast<int>(records.size()) - 1;
    }
    const int slot = freed.back();
    freed.pop_back();
    return slot;
}

Vec2 Rotate(Vec2 v, float radians) {
    // Turns counterclockwise: (1, 0) by a quarter turn gives (0, 1). Unturned objects skip the
    // trigonometry.
    if (radians == 0) return v;
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

b2BodyType ToB2(Rigidbody::BodyType t) {
    switch (t) {
        case Rigidbody::BodyType::Dynamic: return b2_dynamicBody;
        case Rigidbody::BodyType::Kinematic: return b2_kinematicBody;
        case Rigidbody::BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

const PhysicsMaterial& MaterialOf(const Collider& c) {
    // Static, so the reference handed back outlives the call.
    static const PhysicsMaterial kDefault{};
    return c.SharedMaterial() ? *c.SharedMaterial() : kDefault;
}

// NaN, infinite and negative settings all count as 0, so -0.5 gives no friction.
float Friction(const PhysicsMaterial& m) { return std::isfinite(m.friction) && m.friction > 0 ? m.friction : 0.0f; }
float Bounciness(const PhysicsMaterial& m) {
    return std::isfinite(m.bounciness) && m.bounciness > 0 ? m.bounciness : 0.0f;
}

}  // namespace

PhysicsBackend::PhysicsBackend(Engine& engine)
    : engine_(engine), filter_(*this), ledger_(engine, *this), world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetAllowSleeping(false);
    world_.SetContactFilter(&filter_);
    world_.SetContactListener(&ledger_);
}

PhysicsBackend::~PhysicsBackend() {
    // Normally every component has left already; make stragglers forget us.
    for (BodyRecord& b : bodies_)
        if (b.inUse && b.rigidbody) b.rigidbody->backend_ = nullptr;
    for (ColliderRecord& c : colliders_)
        if (c.inUse && c.collider) c.collider->backend_ = nullptr;
    for (ObjectRecord& w : objects_)
        if (w.object) w.object->SetTransformWatch(-1);
    // From here on the world cannot call into the ledger, whatever is still destroyed.
    world_.SetContactListener(nullptr);
}

// ---------------------------------------------------------------- step

void PhysicsBackend::Step(float seconds) {
    // Written as a negation so that NaN is refused too; Sync divides by this value. A refused step
    // leaves waiting colliders, move targets and queued events for the next one.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    HomeWaiting();
    Sync(seconds);
    HomeWaiting();  // colliders that changed parents
    CarryRiders(seconds);
    world_.Step(seconds, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    SetRidersDown();
    WriteBack();
    FindOverlaps();
    // Last, because handlers may add and remove bodies and colliders, which would upset the walks
    // above; they also find the objects already at their new positions.
    ledger_.Dispatch();
}

void PhysicsBackend::Sync(float seconds) {
    // Before the move targets, since a teleport changes the position each move starts from.
    SyncTransforms();
    // Each body's move is its own: the order they start in does not matter.
    for (int slot : moveTargets_) {
        BodyRecord& b = BodyAt(slot);
        if (b.body->GetType() == b2_staticBody || !b.body->IsEnabled()) {
            b.hasMoveTarget = false;
            continue;
        }
        // Kept for WriteBack, which gives it back after the step. For the step itself the body
        // gets the speed that covers the distance: from x = 2 to 2.1 in 0.02 s is 5 units a
        // second.
        b.velocityBeforeMove = b.body->GetLinearVelocity();
        const b2Vec2 delta = b.moveTarget - b.body->GetPosition();
        b.body->SetLinearVelocity((1.0f / seconds) * delta);
    }
    moveTargets_.clear();
}

void PhysicsBackend::SyncIfMoved() {
    // Takes in transforms only. Targets set by MovePosition stay pending until the next Step.
    if (!engine_.AnyObjectMoved()) return;
    SyncTransforms();
    HomeWaiting();  // colliders that changed parents
}

void PhysicsBackend::SyncTransforms() {
    engine_.TakeMovedObjects(moved_);
    if (moved_.empty()) return;
    movedBodies_.clear();
    movedColliders_.clear();
    for (const GameObject* o : moved_) {
        // The watch index is used unchecked, so the engine must list only objects that are
        // watched.
        const ObjectRecord& w = ObjectAt(o->TransformWatch());
        if (w.body >= 0) movedBodies_.push_back(w.body);
        for (int c = w.firstCollider; c >= 0; c = ColliderAt(c).nextOnObject) movedColliders_.push_back(c);
    }
    // Bodies first, then colliders, each in slot order, as a walk over all of them would go:
    // Box2D's broad phase sees the same moves in the same order.
    std::sort(movedBodies_.begin(), movedBodies_.end());
    std::sort(movedColliders_.begin(), movedColliders_.end());
    // Teleport and WriteBack store the version they have dealt with, so a body already in step
    // with its object is left alone.
    for (int slot : movedBodies_)
        if (BodyRecord& b = BodyAt(slot); b.object->TransformVersion() != b.version) Teleport(b);
    for (int slot : movedColliders_) SyncCollider(slot);
}

void PhysicsBackend::SyncCollider(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    if (!r.fixture) return;  // waiting for a body: placed when it gets one
    const GameObject& o = *r.object;
    // Looked at before the version, so a new layer is taken up even when the transform has not
    // changed. The record changes before Box2D asks the filter again in the next step, because the
    // filter reads the layer from it.
    if (o.GetLayer() != r.layer) {
        r.layer = o.GetLayer();
        r.fixture->Refilter();
        Index(slot);
    }
    if (o.TransformVersion() == r.version) return;
    r.version = o.TransformVersion();
    // A collider without a rigid body has a static body of its own, on the same object.
    if (BodyRecord& holder = BodyAt(r.body); !holder.rigidbody && holder.object->TransformVersion() != holder.version)
        Teleport(holder);
    if (o.Parent() != r.parent) {
        r.parent = o.Parent();
        // A static body of the collider's own counts as -1, the same answer FindBodyFor gives for
        // no body. A collider that had no rigid body and still finds none therefore keeps its
        // fixture and its contacts.
        const int have = BodyAt(r.body).rigidbody ? r.body : -1;
        if (FindBodyFor(o) != have) {
            // Only taken off here; the HomeWaiting that follows the sync puts it on its new body.
            Detach(slot);
            r.waiting = true;
            waiting_.push_back(slot);
            return;
        }
    }
    Reshape(slot);
}

void PhysicsBackend::Teleport(BodyRecord& b) {
    // Stored before the checks, so a position that is not finite is passed over once and not tried
    // again until the object changes.
    b.version = b.object->TransformVersion();
    const Vec3 p = b.object->Position();
    const float angle = b.object->Rotation() * kDegToRad;
    if (!Finite(p.xy()) || !std::isfinite(angle)) return;
    const b2Vec2 to(p.x, p.y);
    // A change of scale alone also raises the version but leaves the body where it is; the
    // colliders' own sync handles their size.
    if (!Same(to, b.body->GetPosition()) || angle != b.body->GetAngle()) {
        b.body->SetTransform(to, angle);
        for (int c = b.firstCollider; c >= 0; c = ColliderAt(c).nextOnBody) Index(c);
    }
    // Read back from the body, so that WriteBack does not mistake the teleport for movement made
    // by the step.
    b.lastPosition = b.body->GetPosition();
}

void PhysicsBackend::WriteBack() {
    for (int slot : rigid_) {
        BodyRecord& b = BodyAt(slot);
        b2Body& body = *b.body;
        const b2BodyType type = body.GetType();
        if (type == b2_staticBody || !body.IsEnabled()) continue;
        if (b.hasMoveTarget) {
            // A kinematic body lands exactly on the target (a dynamic one may have been stopped
            // on the way), then both carry on as before the move.
            if (type == b2_kinematicBody) body.SetTransform(b.moveTarget, body.GetAngle());
            body.SetLinearVelocity(b.velocityBeforeMove);
            b.hasMoveTarget = false;
        }
        // Velocities often stay the same from step to step; comparing with the last copy avoids
        // writing to the rigidbody for nothing.
        if (!Identical(body.GetLinearVelocity(), b.velocity)) CopyVelocity(b);
        const b2Vec2 p = body.GetPosition();
        b.steppedTo = p;
        // Only the position is compared: bodies are made with fixed rotation, so a step does not
        // turn them.
        if (Same(p, b.lastPosition)) continue;
        b.lastPosition = p;
        // Not a move by game code: the object is not listed as moved, and the body and its
        // colliders are in step with where it now is.
        GameObject& object = *b.object;
        object.SetPositionUnlisted({p.x, p.y});
        b.version = object.TransformVersion();
        // Stops at the known last collider instead of reading its link, which saves touching its
        // record in the usual case.
        for (int c = b.firstCollider; c >= 0; c = c == b.lastCollider ? -1 : ColliderAt(c).nextOnBody) {
            // Moving the body's object changes its children's versions as well, so child colliders
            // take theirs here. Colliders on the object itself keep an older version, which only
            // leads a later SyncCollider to a Reshape that finds nothing changed.
            if (!b.collidersOnObject) {
                ColliderRecord& r = ColliderAt(c);
                r.version = r.object->TransformVersion();
            }
            if (!index_.Follow(c)) Index(c);
        }
    }
}

// ---------------------------------------------------------------- bodies

int PhysicsBackend::NewBodySlot() {
    const int slot = TakeSlot(bodies_, freeBodies_);
    BodyRecord& b = BodyAt(slot);
    b.inUse = true;
    b.firstCollider = b.lastCollider = -1;
    // FreeBody leaves this flag as it was. Were it still set, MovePosition on the slot's next
    // owner would not list the slot and the move would be lost.
    b.hasMoveTarget = false;
    // True for an empty list; LinkToBody turns it false with the first collider that sits on
    // another object.
    b.collidersOnObject = true;
    return slot;
}

ObjectRecord& PhysicsBackend::Watch(GameObject& object) {
    // Asking again for a watched object gives its existing record, so a body and several colliders
    // share one.
    if (object.TransformWatch() >= 0) return ObjectAt(object.TransformWatch());
    const int slot = TakeSlot(objects_, freeObjects_);
    ObjectRecord& w = ObjectAt(slot);
    w = {&object, -1, -1};
    object.SetTransformWatch(slot);
    return w;
}

void PhysicsBackend::UnwatchIfBare(ObjectRecord& w) {
    // The record stays as long as a body or any collider still needs it, so each removal can
    // simply call this.
    if (w.body >= 0 || w.firstCollider >= 0) return;
    freeObjects_.push_back(w.object->TransformWatch());
    w.object->SetTransformWatch(-1);
    w.object = nullptr;
}

void PhysicsBackend::LinkCollider(int colliderSlot) {
    ColliderRecord& r = ColliderAt(colliderSlot);
    ObjectRecord& w = Watch(*r.object);
    // Added at the front, so the list runs from newest to oldest. SyncTransforms sorts what it
    // gathers and does not depend on that.
    r.nextOnObject = w.firstCollider;
    w.firstCollider = colliderSlot;
}

void PhysicsBackend::UnlinkCollider(int colliderSlot) {
    ColliderRecord& r = ColliderAt(colliderSlot);
    ObjectRecord& w = ObjectAt(r.object->TransformWatch());
    // Walks the links themselves, so the first entry needs no special case. The collider must be
    // on the list: the walk has no other end. Its object must still be set too, which is why
    // RemoveCollider clears it only afterwards.
    int* link = &w.firstCollider;
    while (*link != colliderSlot) link = &ColliderAt(*link).nextOnObject;
    *link = r.nextOnObject;
    r.nextOnObject = -1;
    UnwatchIfBare(w);
}

void PhysicsBackend::FreeBody(int slot) {
    // Frees the record only. The Box2D body must already have been destroyed, as its pointer is
    // dropped here.
    BodyRecord& b = BodyAt(slot);
    b.inUse = false;
    b.body = nullptr;
    b.rigidbody = nullptr;
    b.object = nullptr;
    b.firstCollider = b.lastCollider = -1;
    freeBodies_.push_back(slot);
}

b2Body* PhysicsBackend::CreateB2Body(GameObject& object, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    const Vec3 p = object.Position();
    const float angle = object.Rotation() * kDegToRad;
    // With a position or angle that is not finite, the body starts at the origin, unturned, until
    // the object gets a usable transform.
    if (Finite(p.xy()) && std::isfinite(angle)) {
        def.position.Set(p.x, p.y);
        def.angle = angle;
    }
    def.fixedRotation = true;
    def.allowSleep = false;
    return world_.CreateBody(&def);
}

int PhysicsBackend::AddBody(Rigidbody& rb) {
    const int slot = NewBodySlot();
    {
        BodyRecord& b = BodyAt(slot);
        b.rigidbody = &rb;
        b.object = &rb.gameObject();
        b.body = CreateB2Body(*b.object, ToB2(rb.bodyType_));
        b.body->SetGravityScale(rb.gravityScale_);
        b.body->SetLinearVelocity(B2(rb.velocity_));
        // A static body refuses the velocity, so the rigidbody's setting is brought back to the
        // zero it really has.
        CopyVelocity(b);
        if (!rb.IsActiveAndEnabled()) b.body->SetEnabled(false);
        b.version = b.object->TransformVersion();
        b.lastPosition = b.body->GetPosition();
        b.steppedTo = b.lastPosition;
    }
    rb.backend_ = this;
    rb.slot_ = slot;
    if (ObjectRecord& w = Watch(rb.gameObject()); w.body < 0) w.body = slot;
    // Kept in slot order, so WriteBack visits bodies in the same order every step; RemoveBody
    // finds the entry by binary search.
    rigid_.insert(std::lower_bound(rigid_.begin(), rigid_.end(), slot), slot);
    ListKinematic(slot, BodyAt(slot).body->GetType() == b2_kinematicBody);
    ApplyMass(slot);
    // Colliders below may already have fixtures on static bodies or on a body further up; they
    // move here. Those still waiting find this body by themselves.
    Adopt(slot, *BodyAt(slot).object, true);
    return slot;
}

void PhysicsBackend::RemoveBody(int slot, bool tellPartners) {
    BodyRecord& b = BodyAt(slot);
    Rigidbody* rb = b.rigidbody;
    // Saved while the body exists, so a rigidbody added again goes on at the speed it had.
    rb->velocity_ = ToVec(b.body->GetLinearVelocity());
    rb->backend_ = nullptr;
    rb->slot_ = -1;
    if (ObjectRecord& w = ObjectAt(b.object->TransformWatch()); w.body == slot) {
        w.body = -1;
        UnwatchIfBare(w);
    }
    // The records let go of their fixtures before DestroyBody, which destroys the fixtures with
    // the body. Each link is read before it is cleared. A collider being removed itself must not
    // be queued for a new home.
    for (int c = b.firstCollider, next; c >= 0; c = next) {
        index_.Remove(c);
        ColliderRecord& r = ColliderAt(c);
        next = r.nextOnBody;
        r.nextOnBody = -1;
        r.fixture = nullptr;
        r.body = -1;
        if (!r.removing) {
            r.waiting = true;
            waiting_.push_back(c);
        }
    }
    b.firstCollider = b.lastCollider = -1;
    world_.DestroyBody(b.body);  // ends its contacts: their exits are queued
    rigid_.erase(std::lower_bound(rigid_.begin(), rigid_.end(), slot));
    ListKinematic(slot, false);
    if (b.hasMoveTarget) std::erase(moveTargets_, slot);
    FreeBody(slot);
    // At the very end: handlers may add bodies, which can reuse this slot or move the table, and
    // the record is no longer needed.
    if (tellPartners) ledger_.Flush();
}

void PhysicsBackend::ListKinematic(int slot, bool kinematic) {
    // Sorted and without duplicates. Asking for the state a slot already has changes nothing, so
    // callers need not check first.
    const auto at = std::lower_bound(kinematic_.begin(), kinematic_.end(), slot);
    const bool listed = at != kinematic_.end() && *at == slot;
    if (kinematic && !listed)
        kinematic_.insert(at, slot);
    else if (!kinematic && listed)
        kinematic_.erase(at);
}

void PhysicsBackend::SetBodyEnabled(int slot, bool enabled) {
    const BodyRecord& b = BodyAt(slot);
    if (b.body->IsEnabled() == enabled) return;
    // Switching a body off makes Box2D end its contacts at once; their exits stay queued until the
    // ledger next hands events out.
    b.body->SetEnabled(enabled);
    for (int c = b.firstCollider; c >= 0; c = ColliderAt(c).nextOnBody)
        index_.SetQueryable(c, Queryable(ColliderAt(c)));
}

void PhysicsBackend::ApplyBodyType(int slot) {
    BodyRecord& b = BodyAt(slot);
    b.body->SetType(ToB2(b.rigidbody->bodyType_));
    ListKinematic(slot, b.body->GetType() == b2_kinematicBody);
    CopyVelocity(b);  // a static body's is zero
    // SetType works the mass out again from the fixtures, so the rigidbody's own setting has to go
    // back on afterwards.
    ApplyMass(slot);
}

void PhysicsBackend::ApplyGravityScale(int slot) {
    BodyRecord& b = BodyAt(slot);
    b.body->SetGravityScale(b.rigidbody->gravityScale_);
}

void PhysicsBackend::ApplyMass(int slot) {
    BodyRecord& b = BodyAt(slot);
    // Box2D recalculates mass whenever a fixture is created or destroyed, so this must follow each
    // such change. A 2 by 3 box at density 1 comes out as 6; with the setting at 1 the body weighs
    // 1 but keeps the centre found from the box. Box2D takes a mass of zero or less as 1.
    if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
    // The mass is the body's setting, not the colliders' area; the centre still follows them.
    b.body->ResetMassData();
    b2MassData data;
    b.body->GetMassData(&data);
    data.mass = b.rigidbody->mass_;
    b.body->SetMassData(&data);
    CopyVelocity(b);  // the centre's move may touch its zeros
}

void PhysicsBackend::CopyVelocity(BodyRecord& b) {
    // Two copies: the record's is what WriteBack compares with, the rigidbody's is what its owner
    // reads. Must not be called for a static body made for a lone collider, which has no
    // rigidbody.
    b.velocity = b.body->GetLinearVelocity();
    b.rigidbody->velocity_ = ToVec(b.velocity);
}

void PhysicsBackend::SetVelocity(int slot, Vec2 v) {
    BodyRecord& b = BodyAt(slot);
    // Set while a move target waits, this velocity is the one the body returns to after the move,
    // since Sync saves it then.
    b.body->SetLinearVelocity(B2(v));
    CopyVelocity(b);  // a static body keeps its zero
}

// The body's place, which trails a move by game code until the next sync.
Vec2 PhysicsBackend::Position(int slot) const { return ToVec(BodyAt(slot).body->GetPosition()); }

void PhysicsBackend::MovePosition(int slot, Vec2 target) {
    BodyRecord& b = BodyAt(slot);
    // A second call before the step replaces the target; the flag keeps the slot from being listed
    // twice.
    b.moveTarget = B2(target);
    if (!b.hasMoveTarget) moveTargets_.push_back(slot);
    b.hasMoveTarget = true;
}

// ---------------------------------------------------------------- colliders

int PhysicsBackend::AddCollider(Collider& c) {
    // No fixture is made yet. A rigid body added before the next HomeWaiting is thus found
    // straight away, without building a static body first.
    const int slot = TakeSlot(colliders_, freeColliders_);
    ColliderRecord& r = ColliderAt(slot);
    r.collider = &c;
    r.object = &c.gameObject();
    r.fixture = nullptr;
    r.body = -1;
    r.parent = r.object->Parent();
    r.layer = r.object->GetLayer();
    r.simulated = c.IsActiveAndEnabled();
    r.waiting = true;
    r.removing = false;
    r.inUse = true;
    // The generation is left alone: it tells this collider from the slot's earlier owners.
    r.pairs.clear();
    c.backend_ = this;
    c.slot_ = slot;
    LinkCollider(slot);
    waiting_.push_back(slot);
    return slot;
}

void PhysicsBackend::RemoveCollider(int slot, bool tellPartners) {
    {
        ColliderRecord& r = ColliderAt(slot);
        // Set first, so that neither RemoveBody nor HomeWaiting gives the collider a new home
        // while handlers run below.
        r.removing = true;
        r.waiting = false;
        r.collider->backend_ = nullptr;
        r.collider->slot_ = -1;
    }
    Detach(slot);  // ends its contacts: their exits are queued
    EndOverlapsOf(slot);
    // The partners hear of it now, while the collider still exists.
    if (tellPartners) ledger_.Flush();
    // Forgets whatever pairs are left, before the slot can go to another collider.
    ledger_.Drop(slot);
    UnlinkCollider(slot);
    // Looked up again, because handlers run by the flush may have added colliders and moved the
    // table.
    ColliderRecord& r = ColliderAt(slot);
    r.inUse = false;
    // Wraps past 0 to 1, so 0 is never a collider's generation after a removal.
    if (++r.generation == 0) r.generation = 1;
    r.collider = nullptr;
    r.object = nullptr;
    r.pairs.clear();
    freeColliders_.push_back(slot);
}

void PhysicsBackend::SetColliderSimulated(int slot, bool on) {
    ColliderRecord& r = ColliderAt(slot);
    if (r.simulated == on) return;
    // Must change before the filter is asked again, as the filter reads it.
    r.simulated = on;
    ledger_.Switched(slot, on);
    if (!r.fixture) return;
    index_.SetQueryable(slot, Queryable(r));
    if (on && r.pairs.empty()) {
        // Nothing touches it: a fresh fixture is looked at in the very next step.
        RebuildFixture(slot);
    } else if (on) {
        r.fixture->Refilter();  // switched back on before its contacts ended: they go on
    } else {
        r.fixture->Refilter();  // its contacts end in the next step
        r.fixture->GetBody()->SetAwake(true);
    }
}

void PhysicsBackend::HomeWaiting() {
    if (waiting_.empty()) return;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const int slot = waiting_[i];
        ColliderRecord& r = ColliderAt(slot);
        // The list may hold stale entries, since removal does not take a slot off it. If the slot
        // was reused meanwhile it is listed twice: the first entry clears the flag and the second
        // is skipped.
        if (!r.inUse || !r.waiting || r.removing) continue;
        r.waiting = false;
        Home(slot);
    }
    waiting_.clear();
}

void PhysicsBackend::Home(int colliderSlot) {
    GameObject& object = *ColliderAt(colliderSlot).object;
    int body = FindBodyFor(object);
    if (body < 0) {
        // No rigid body above it: a static body of its own.
        body = NewBodySlot();
        // Taken after NewBodySlot, which may move the table. The object's record is not told of
        // this body, so FindBodyFor passes it by, and two colliders on an object without a rigid
        // body get one each.
        BodyRecord& holder = BodyAt(body);
        holder.rigidbody = nullptr;
        holder.object = &object;
        holder.body = CreateB2Body(object, b2_staticBody);
        holder.version = object.TransformVersion();
        holder.lastPosition = holder.body->GetPosition();
    }
    Attach(colliderSlot, body);
}

int PhysicsBackend::FindBodyFor(const GameObject& object) const {
    // Starts at the object itself and climbs, so the nearest body wins over one further up.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const int w = o->TransformWatch(); w >= 0 && objects_[static_cast<std::size_t>(w)].body >= 0)
            return objects_[static_cast<std::size_t>(w)].body;
    return -1;
}

bool PhysicsBackend::Place(ColliderRecord& r, const GameObject& bodyObject) {
    const GameObject& o = *r.object;
    const Vec3 scale = o.LossyScale();
    const Vec2 size = r.collider->ShapeSize();
    // The offset keeps the sign of the scale while the half sizes drop it: size (2, 1), offset
    // (0.5, 0) and scale (-3, 2) give half sizes (3, 1) and offset (-1.5, 0), a mirrored box.
    const Vec2 offset{r.collider->Offset().x * scale.x, r.collider->Offset().y * scale.y};
    b2Vec2 half(std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f);
    b2Vec2 center = B2(offset);
    float angle = 0;
    if (&o != &bodyObject) {
        const float own = o.Rotation() * kDegToRad, body = bodyObject.Rotation() * kDegToRad;
        // A child's centre goes to world space and then into the body's frame. With the body at
        // (10, 0) turned by 90 degrees and the child at (10, 2), the difference (0, 2) turned back
        // gives (2, 0).
        const Vec2 world = o.Position().xy() + Rotate(offset, own);
        center = B2(Rotate(world - bodyObject.Position().xy(), -body));
        angle = own - body;
    }
    // Bad values are replaced before the comparison below; NaN differs even from itself and would
    // report a change every time.
    if (!center.IsValid() || !std::isfinite(angle)) center.SetZero(), angle = 0;
    half.x = std::isfinite(half.x) ? std::max(half.x, kMinHalfExtent) : kMinHalfExtent;
    half.y = std::isfinite(half.y) ? std::max(half.y, kMinHalfExtent) : kMinHalfExtent;
    const bool changed = !Same(center, r.center) || !Same(half, r.half) || angle != r.angle;
    r.center = center;
    r.half = half;
    r.angle = angle;
    return changed;
}

void PhysicsBackend::Attach(int colliderSlot, int bodySlot) {
    ColliderRecord& r = ColliderAt(colliderSlot);
    BodyRecord& b = BodyAt(bodySlot);
    Place(r, *b.object);
    b2PolygonShape shape;
    shape.SetAsBox(r.half.x, r.half.y, r.center, r.angle);
    const PhysicsMaterial& material = MaterialOf(*r.collider);
    b2FixtureDef def;
    def.shape = &shape;
    // Gives Box2D an area to weigh, from which ApplyMass gets the centre; the resulting mass is
    // replaced there.
    def.density = 1;
    def.friction = Friction(material);
    def.restitution = Bounciness(material);
    def.isSensor = r.collider->IsTrigger();
    // One more than the slot, so slot 0 differs from the zero that user data starts with. Whoever
    // reads it has to take the one off again.
    def.userData.pointer = static_cast<std::uintptr_t>(colliderSlot) + 1;
    r.layer = r.object->GetLayer();
    r.parent = r.object->Parent();
    r.version = r.object->TransformVersion();
    r.body = bodySlot;
    r.fixture = b.body->CreateFixture(&def);
    LinkToBody(b, colliderSlot);
    // After the fixture is made, because the cast index takes its fixture and body from it.
    Index(colliderSlot);
    if (b.rigidbody) ApplyMass(bodySlot);
}

void PhysicsBackend::Detach(int colliderSlot) {
    index_.Remove(colliderSlot);
    ColliderRecord& r = ColliderAt(colliderSlot);
    if (!r.fixture) {
        r.body = -1;
        return;
    }
    // Copied out so the record is already clear of body and fixture when Box2D destroys them and
    // reports the ended contacts.
    const int bodySlot = r.body;
    BodyRecord& b = BodyAt(bodySlot);
    b2Fixture* fixture = r.fixture;
    r.fixture = nullptr;
    r.body = -1;
    UnlinkFromBody(b, colliderSlot);
    // Such a static body holds just this collider, so it goes too and its slot is free again.
    if (!b.rigidbody) {
        world_.DestroyBody(b.body);
        FreeBody(bodySlot);
    } else {
        b.body->DestroyFixture(fixture);
        ApplyMass(bodySlot);
    }
}

void PhysicsBackend::LinkToBody(BodyRecord& b, int colliderSlot) {
    ColliderRecord& r = ColliderAt(colliderSlot);
    r.nextOnBody = -1;
    if (b.lastCollider >= 0)
        ColliderAt(b.lastCollider).nextOnBody = colliderSlot;
    else
        b.firstCollider = colliderSlot;
    b.lastCollider = colliderSlot;
    // One collider on another object is enough to turn this off, and adding more cannot turn it
    // back on.
    b.collidersOnObject = b.collidersOnObject && r.object == b.object;
}

void PhysicsBackend::UnlinkFromBody(BodyRecord& b, int colliderSlot) {
    int before = -1;
    // The list is linked one way only, so the entry before has to be searched for; -1 means the
    // collider is first.
    for (int c = b.firstCollider; c >= 0 && c != colliderSlot; c = ColliderAt(c).nextOnBody) before = c;
    ColliderRecord& r = ColliderAt(colliderSlot);
    if (before >= 0)
        ColliderAt(before).nextOnBody = r.nextOnBody;
    else if (b.firstCollider == colliderSlot)
        b.firstCollider = r.nextOnBody;
    else
        return;  // not on this body
    if (b.lastCollider == colliderSlot) b.lastCollider = before;
    r.nextOnBody = -1;
    // Worked out afresh, as the collider taken off may have been the only one on another object.
    b.collidersOnObject = true;
    for (int c = b.firstCollider; c >= 0; c = ColliderAt(c).nextOnBody)
        b.collidersOnObject = b.collidersOnObject && ColliderAt(c).object == b.object;
}

void PhysicsBackend::Adopt(int bodySlot, GameObject& object, bool root) {
    const auto& components = object.Components();
    // Below the new body's own object, another registered rigidbody keeps its whole subtree, so
    // the descent ends there.
    if (!root)
        for (const auto& c : components)
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->backend_ == this) return;  // nearer body
    for (const auto& c : components) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || collider->backend_ != this) continue;
        const int slot = collider->slot_;
        const ColliderRecord& r = ColliderAt(slot);
        if (!r.fixture || r.body == bodySlot) continue;
        // A fixture cannot change bodies, so it is destroyed and made again; its old contacts end
        // with it.
        Detach(slot);
        Attach(slot, bodySlot);
    }
    for (GameObject* child : object.Children()) Adopt(bodySlot, *child, false);
}

void PhysicsBackend::Reshape(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    if (!r.fixture) return;
    BodyRecord& b = BodyAt(r.body);
    // Most syncs come from plain movement, which leaves a collider's box the same relative to its
    // body; they end here.
    if (!Place(r, *b.object)) return;
    // In place, so standing contacts go on instead of ending and beginning again.
    static_cast<b2PolygonShape*>(r.fixture->GetShape())->SetAsBox(r.half.x, r.half.y, r.center, r.angle);
    b.body->SetTransform(b.body->GetPosition(), b.body->GetAngle());  // refreshes its broad-phase boxes
    Index(slot);
    // A new size or offset shifts the centre of mass.
    if (b.rigidbody) ApplyMass(r.body);
}

void PhysicsBackend::RebuildFixture(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    if (!r.fixture) return;
    // Unlike Detach, this keeps the body even when it is the collider's own static one, since
    // Attach needs it again at once.
    const int bodySlot = r.body;
    BodyRecord& b = BodyAt(bodySlot);
    b2Fixture* fixture = r.fixture;
    r.fixture = nullptr;
    UnlinkFromBody(b, slot);
    b.body->DestroyFixture(fixture);
    Attach(slot, bodySlot);
}

void PhysicsBackend::ApplyMaterial(int slot) {
    ColliderRecord& r = ColliderAt(slot);
    if (!r.fixture) return;
    const PhysicsMaterial& material = MaterialOf(*r.collider);
    r.fixture->SetFriction(Friction(material));
    r.fixture->SetRestitution(Bounciness(material));
    // Box2D mixes friction once per contact: remix the contacts that already touch.
    for (b2ContactEdge* e = r.fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* contact = e->contact;
        // The list covers the whole body, so contacts of its other fixtures are passed over.
        if (contact->GetFixtureA() != r.fixture && contact->GetFixtureB() != r.fixture) continue;
        // By default Box2D takes the root of the product: 0.4 against 0.9 mixes to 0.6.
        // Restitution takes the larger of the two.
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

Rigidbody* PhysicsBackend::AttachedRigidbody(int slot) const {
    const ColliderRecord& r = ColliderAt(slot);
    // A collider still waiting for its fixture answers with the body it would be given now. One on
    // its own static body gives null.
    const int body = r.body >= 0 ? r.body : FindBodyFor(*r.object);
    return body >= 0 ? BodyAt(body).rigidbody : nullptr;
}

Rigidbody* PhysicsBackend::RigidbodyOf(int colliderSlot) const {
    const ColliderRecord& r = ColliderAt(colliderSlot);
    // Unlike AttachedRigidbody, does not search the parents: null while the collider waits.
    return r.body >= 0 ? BodyAt(r.body).rigidbody : nullptr;
}

b2Vec2 PhysicsBackend::VelocityOf(int colliderSlot) const {
    const ColliderRecord& r = ColliderAt(colliderSlot);
    return r.body >= 0 ? BodyAt(r.body).body->GetLinearVelocity() : b2Vec2(0, 0);
}

void PhysicsBackend::Index(int slot) {
    // To be called again after any change of fixture, body, layer or box, because the index is
    // handed copies of all these. Without a fixture the collider is taken out.
    const ColliderRecord& r = ColliderAt(slot);
    if (!r.fixture) {
        index_.Remove(slot);
        return;
    }
    CastTarget target;
    target.collider = r.collider;
    target.fixture = r.fixture;
    target.body = r.fixture->GetBody();
    target.queryable = Queryable(r);
    target.Place({r.center, {r.half.x, r.half.y}, r.angle});
    index_.Place(slot, r.layer, target, r.fixture->GetBody()->GetType() == b2_staticBody);
}

// ---------------------------------------------------------------- settings

Vec2 PhysicsBackend::Gravity() const { return ToVec(world_.GetGravity()); }

void PhysicsBackend::SetGravity(Vec2 g) {
    // A value that is not finite is ignored and the old gravity stays.
    if (Finite(g)) world_.SetGravity(B2(g));
}

void PhysicsBackend::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (filter_.IsIgnored(a, b) == ignore) return;
    filter_.SetIgnored(a, b, ignore);
    for (ColliderRecord& r : colliders_) {
        // Only colliders on one of the two layers can be affected. Box2D asks the filter about
        // them again in the next step, ending contacts now ignored or finding those now allowed.
        if (r.inUse && r.fixture && (r.layer == a || r.layer == b)) r.fixture->Refilter();
    }
}

}  // namespace engine
