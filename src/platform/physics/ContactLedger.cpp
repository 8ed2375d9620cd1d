#include "platform/physics/ContactLedger.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

Rigidbody* Resolve(Handle h) { return static_cast<Rigidbody*>(Object::Resolve(h)); }

// Whether the rigidbody sits on another object than the collider (a child collider).
bool IsElsewhere(Handle body, const GameObject& colliderObject) {
    const Rigidbody* rb = Resolve(body);
    return rb && &rb->gameObject() != &colliderObject;
}

// The object of a child collider's rigidbody, while that body lives.
GameObject* BodyObject(bool elsewhere, Handle body) {
    if (!elsewhere) return nullptr;
    Rigidbody* rb = Resolve(body);
    return rb ? &rb->gameObject() : nullptr;
}

// Whether the collider a pair began with is still there.
bool Exists(const ColliderRecord& record, std::uint32_t generation) {
    return record.inUse && record.generation == generation;
}

bool Hears(const GameObject* object, ContactHandlerSet handler) {
    return object && (object->ContactHandlers() & handler) != 0;
}

const char* HandlerName(ContactHandler h) {
    static const char* const names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit",
                                        "OnTriggerEnter",   "OnTriggerStay",   "OnTriggerExit"};
    return names[static_cast<int>(h)];
}

// The contact normal from A to B, the value b2Contact::GetWorldManifold gives, without
// the contact points it also works out: a box against a box touches along a face of
// one of them, whose normal is that side's own normal turned with its body.
b2Vec2 NormalOf(const b2Contact& contact) {
    const b2Manifold& m = *contact.GetManifold();
    if (m.pointCount == 0) return {0, 0};
    switch (m.type) {
        case b2Manifold::e_faceA: return b2Mul(contact.GetFixtureA()->GetBody()->GetTransform().q, m.localNormal);
        case b2Manifold::e_faceB: return -b2Mul(contact.GetFixtureB()->GetBody()->GetTransform().q, m.localNormal);
        case b2Manifold::e_circles: break;  // the normal joins the two centres: they are needed
    }
    b2WorldManifold world;
    contact.GetWorldManifold(&world);
    return world.normal;
}

}  // namespace

std::uint32_t ContactLedger::NewPair() {
    if (!freePairs_.empty()) {
        const std::uint32_t p = freePairs_.back();
        freePairs_.pop_back();
        return p;
    }
    pairs_.emplace_back();
    return static_cast<std::uint32_t>(pairs_.size() - 1);
}

void ContactLedger::FreePair(std::uint32_t p) {
    Pair& pair = pairs_[p];
    pair.inUse = false;
    pair.contact = nullptr;
    if (++pair.generation == 0) pair.generation = 1;
    freePairs_.push_back(p);
}

void ContactLedger::Link(std::uint32_t p) {
    Pair& pair = pairs_[p];
    auto& listA = backend_.ColliderAt(pair.a).pairs;
    auto& listB = backend_.ColliderAt(pair.b).pairs;
    pair.indexInA = static_cast<std::uint32_t>(listA.size());
    pair.indexInB = static_cast<std::uint32_t>(listB.size());
    listA.push_back(p);
    listB.push_back(p);
    pair.activeSlot = static_cast<std::uint32_t>(active_.size());
    active_.push_back(p);
}

// Swap-removal by stored places: a ground touched by thousands of bodies stays cheap.
void ContactLedger::Unlink(std::uint32_t p, int slot) {
    auto& list = backend_.ColliderAt(slot).pairs;
    Pair& pair = pairs_[p];
    const std::uint32_t at = pair.a == slot ? pair.indexInA : pair.indexInB;
    const std::uint32_t moved = list.back();
    list[at] = moved;
    Pair& m = pairs_[moved];
    (m.a == slot ? m.indexInA : m.indexInB) = at;
    list.pop_back();
}

void ContactLedger::BeginContact(b2Contact* contact) {
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    OpenPair(PhysicsBackend::SlotOf(*contact->GetFixtureA()), PhysicsBackend::SlotOf(*contact->GetFixtureB()), contact,
             trigger);
}

std::uint32_t ContactLedger::BeginOverlap(int a, int b) { return OpenPair(a, b, nullptr, true); }

std::uint32_t ContactLedger::OpenPair(int a, int b, b2Contact* contact, bool trigger) {
    const std::uint32_t p = NewPair();
    Pair& pair = pairs_[p];
    pair.a = a;
    pair.b = b;
    pair.genA = backend_.ColliderAt(a).generation;
    pair.genB = backend_.ColliderAt(b).generation;
    pair.contact = contact;
    pair.bodyA = backend_.RigidbodyHandleOf(a);
    pair.bodyB = backend_.RigidbodyHandleOf(b);
    pair.bodyElsewhereA = IsElsewhere(pair.bodyA, *backend_.ColliderAt(a).object);
    pair.bodyElsewhereB = IsElsewhere(pair.bodyB, *backend_.ColliderAt(b).object);
    pair.beganStep = step_;
    pair.trigger = trigger;
    pair.touching = true;
    Hearing(pair);
    pair.inUse = true;
    Link(p);
    events_.push_back({p, pair.generation, Kind::Enter});
    return p;
}

void ContactLedger::EndOverlap(std::uint32_t p, std::uint32_t generation) {
    if (!IsLive(p, generation)) return;
    Deactivate(p);
    events_.push_back({p, generation, Kind::Exit});
}

void ContactLedger::EndContact(b2Contact* contact) {
    const int a = PhysicsBackend::SlotOf(*contact->GetFixtureA());
    const int b = PhysicsBackend::SlotOf(*contact->GetFixtureB());
    auto& listA = backend_.ColliderAt(a).pairs;
    auto& listB = backend_.ColliderAt(b).pairs;
    const auto& shorter = listA.size() <= listB.size() ? listA : listB;
    auto it =
        std::find_if(shorter.begin(), shorter.end(), [&](std::uint32_t p) { return pairs_[p].contact == contact; });
    if (it == shorter.end()) return;
    const std::uint32_t p = *it;
    Deactivate(p);
    events_.push_back({p, pairs_[p].generation, Kind::Exit});
}

void ContactLedger::Dispatch(unsigned long step) {
    step_ = step;
    Flush();
    stays_.clear();
    // Only stays someone may hear are kept: listeners that come while they are handed out
    // have not started, so they would not be called anyway.
    for (std::uint32_t p : active_) {
        Pair& pair = pairs_[p];
        if (pair.beganStep != step && MayHearStay(pair)) stays_.push_back({p, pair.generation, Kind::Stay});
    }
    for (std::size_t i = 0; i < stays_.size(); ++i) {
        const Event e = stays_[i];
        const Pair& pair = pairs_[e.pair];
        if (pair.inUse && pair.generation == e.generation && pair.touching) Deliver(e.pair, Kind::Stay);
    }
    Flush();
}

void ContactLedger::Flush() {
    ++flushDepth_;
    while (head_ < events_.size()) {
        const Event e = events_[head_++];
        if (!pairs_[e.pair].inUse || pairs_[e.pair].generation != e.generation) continue;
        Deliver(e.pair, e.kind);
        const Pair& pair = pairs_[e.pair];
        if (e.kind == Kind::Exit && pair.inUse && pair.generation == e.generation) FreePair(e.pair);
    }
    if (--flushDepth_ == 0) {
        events_.clear();
        head_ = 0;
    }
}

void ContactLedger::Deactivate(std::uint32_t p) {
    Pair& pair = pairs_[p];
    Unlink(p, pair.a);
    Unlink(p, pair.b);
    const std::uint32_t moved = active_.back();
    active_[pair.activeSlot] = moved;
    pairs_[moved].activeSlot = pair.activeSlot;
    active_.pop_back();
    pair.contact = nullptr;
    pair.touching = false;
}

void ContactLedger::Drop(int slot) {
    auto& own = backend_.ColliderAt(slot).pairs;
    while (!own.empty()) {
        const std::uint32_t p = own.back();
        Deactivate(p);
        FreePair(p);
    }
}

bool ContactLedger::MayHearStay(Pair& pair) {
    if (pair.listenersSeen != engine_.ContactListenersVersion()) Hearing(pair);
    return pair.mayHearStay;
}

void ContactLedger::Hearing(Pair& pair) const {
    const ColliderRecord& a = backend_.ColliderAt(pair.a);
    const ColliderRecord& b = backend_.ColliderAt(pair.b);
    // A side gone for good is never delivered to again.
    pair.handlersA = Exists(a, pair.genA) && a.object ? a.object->ContactHandlers() : 0;
    pair.handlersB = Exists(b, pair.genB) && b.object ? b.object->ContactHandlers() : 0;
    pair.mayHearStay = WorkOutMayHearStay(pair);
    pair.listenersSeen = engine_.ContactListenersVersion();
}

bool ContactLedger::WorkOutMayHearStay(const Pair& pair) const {
    if (pair.bodyElsewhereA || pair.bodyElsewhereB) return true;  // Deliver looks at the body objects
    if (!Exists(backend_.ColliderAt(pair.a), pair.genA) || !Exists(backend_.ColliderAt(pair.b), pair.genB))
        return false;
    const ContactHandlerSet stay =
        ContactHandlerBit(pair.trigger ? ContactHandler::TriggerStay : ContactHandler::CollisionStay);
    return ((pair.handlersA | pair.handlersB) & stay) != 0;
}

namespace {

// The handler's call on b, with what a trigger's or a collision's handlers take.
void Call(Behaviour& b, ContactHandler handler, Collider& other) {
    switch (handler) {
        case ContactHandler::TriggerEnter: b.OnTriggerEnter(other); break;
        case ContactHandler::TriggerStay: b.OnTriggerStay(other); break;
        default: b.OnTriggerExit(other); break;
    }
}
void Call(Behaviour& b, ContactHandler handler, const Collision& collision) {
    switch (handler) {
        case ContactHandler::CollisionEnter: b.OnCollisionEnter(collision); break;
        case ContactHandler::CollisionStay: b.OnCollisionStay(collision); break;
        default: b.OnCollisionExit(collision); break;
    }
}

}  // namespace

template <class Other>
void ContactLedger::Tell(GameObject& object, ContactHandler handler, Other& other) {
    const ContactHandlerSet bit = ContactHandlerBit(handler);
    const auto& listeners = object.ContactBehaviours();
    // Index loop: a handler may add behaviours to this object.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        Behaviour& b = *listeners[i];
        if (!(b.ContactHandlers() & bit) || !b.HasStarted() || !b.IsEnabled() || !object.ActiveInHierarchy()) continue;
        engine_.Guarded(b, HandlerName(handler), [&] { Call(b, handler, other); });
    }
}

void ContactLedger::Deliver(std::uint32_t p, Kind kind) {
    Pair& pair = pairs_[p];
    const ColliderRecord& recordA = backend_.ColliderAt(pair.a);
    const ColliderRecord& recordB = backend_.ColliderAt(pair.b);
    if (!Exists(recordA, pair.genA) || !Exists(recordB, pair.genB)) return;
    // A collider switched off by an earlier handler feels nothing more.
    if (kind == Kind::Stay && (!recordA.simulated || !recordB.simulated)) return;
    const auto first = pair.trigger ? ContactHandler::TriggerEnter : ContactHandler::CollisionEnter;
    const auto handler = static_cast<ContactHandler>(static_cast<int>(first) + static_cast<int>(kind));
    const ContactHandlerSet bit = ContactHandlerBit(handler);
    // Who hears it: each side's object, then its body's object if the collider sits on a
    // child. Fixed before any handler runs: one added by a handler has not started yet.
    if (pair.listenersSeen != engine_.ContactListenersVersion()) Hearing(pair);
    GameObject* const hearA = (pair.handlersA & bit) != 0 ? recordA.object : nullptr;
    GameObject* const hearB = (pair.handlersB & bit) != 0 ? recordB.object : nullptr;
    GameObject* bodyA = BodyObject(pair.bodyElsewhereA, pair.bodyA);
    GameObject* bodyB = BodyObject(pair.bodyElsewhereB, pair.bodyB);
    if (!Hears(bodyA, bit)) bodyA = nullptr;
    if (!Hears(bodyB, bit)) bodyB = nullptr;
    // Many contacts have no one to hear them (a crate resting on the ground): nothing is
    // made for them.
    if (!hearA && !hearB && !bodyA && !bodyB) return;

    // Taken now: handlers may end this contact, and the colliders' records may move.
    Collider& ca = *recordA.collider;
    Collider& cb = *recordB.collider;
    GameObject& objectA = *recordA.object;  // the colliders' own objects
    GameObject& objectB = *recordB.object;
    if (pair.trigger) {
        if (hearA) Tell(*hearA, handler, cb);
        if (bodyA) Tell(*bodyA, handler, cb);
        if (hearB) Tell(*hearB, handler, ca);
        if (bodyB) Tell(*bodyB, handler, ca);
        return;
    }

    // Both sides' views come from what is read here, before any handler runs, so the
    // second side sees the contact as the first did even if a handler ends it.
    b2Vec2 n(0, 0), va, vb;  // n from A to B
    if (const b2Contact* contact = pair.contact) {
        n = NormalOf(*contact);
        va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
    } else {  // ended by an earlier handler: Box2D has freed it
        va = backend_.VelocityOf(pair.a);
        vb = backend_.VelocityOf(pair.b);
    }
    Rigidbody* const rba = Resolve(pair.bodyA);
    Rigidbody* const rbb = Resolve(pair.bodyB);
    if (hearA || bodyA) {
        const Collision forA{&cb, &ca, &objectB, rbb, {-n.x, -n.y}, {vb.x - va.x, vb.y - va.y}};
        if (hearA) Tell(*hearA, handler, forA);
        if (bodyA) Tell(*bodyA, handler, forA);
    }
    if (hearB || bodyB) {
        const Collision forB{&ca, &cb, &objectA, rba, {n.x, n.y}, {va.x - vb.x, va.y - vb.y}};
        if (hearB) Tell(*hearB, handler, forB);
        if (bodyB) Tell(*bodyB, handler, forB);
    }
}

}  // namespace engine
