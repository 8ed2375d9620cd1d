#include "platform/physics/ContactLedger.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Whether the rigidbody sits on another object than the collider (a child collider).
bool IsElsewhere(const Rigidbody* rb, const GameObject& colliderObject) {
    return rb && &rb->gameObject() != &colliderObject;
}

// The object of a child collider's rigidbody, while that body lives.
GameObject* BodyObject(Rigidbody* rb) { return rb ? &rb->gameObject() : nullptr; }

// Whether the collider a pair began with is still there.
bool Exists(const ColliderRecord& record, std::uint32_t generation) {
    return record.inUse && record.generation == generation;
}

// The object, if it hears the handler.
GameObject* IfHears(GameObject* object, ContactHandlerSet handler) {
    return object && (object->ContactHandlers() & handler) != 0 ? object : nullptr;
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
    active_.push_back({p, false, true});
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
    const ColliderRecord& recordA = backend_.ColliderAt(a);
    const ColliderRecord& recordB = backend_.ColliderAt(b);
    pair.a = a;
    pair.b = b;
    pair.genA = recordA.generation;
    pair.genB = recordB.generation;
    pair.colliderA = recordA.collider;
    pair.colliderB = recordB.collider;
    pair.objectA = recordA.object;
    pair.objectB = recordB.object;
    pair.offA = !recordA.simulated;
    pair.offB = !recordB.simulated;
    pair.contact = contact;
    pair.rigidbodyA = backend_.RigidbodyOf(a);
    pair.rigidbodyB = backend_.RigidbodyOf(b);
    pair.bodyA = pair.rigidbodyA ? pair.rigidbodyA->GetHandle() : Handle{};
    pair.bodyB = pair.rigidbodyB ? pair.rigidbodyB->GetHandle() : Handle{};
    pair.bodyElsewhereA = IsElsewhere(pair.rigidbodyA, *pair.objectA);
    pair.bodyElsewhereB = IsElsewhere(pair.rigidbodyB, *pair.objectB);
    pair.trigger = trigger;
    pair.touching = true;
    pair.inUse = true;
    Link(p);
    Hearing(pair);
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

void ContactLedger::Dispatch() {
    Flush();
    stays_.clear();
    // Only stays someone may hear are kept: listeners that come while they are handed out
    // have not started, so they would not be called anyway.
    if (const std::uint32_t version = engine_.ContactListenersVersion(); activeHeardFor_ != version) {
        for (const Touching& t : active_)
            if (Pair& pair = pairs_[t.pair]; pair.listenersSeen != version) Hearing(pair);
        activeHeardFor_ = version;
    }
    for (Touching& t : active_) {
        if (t.beganNow)
            t.beganNow = false;  // its first stay comes after the next step
        else if (t.mayHearStay)
            stays_.push_back(t.pair);
    }
    // No pair begins while they are handed out (pairs open in a step only), so one that
    // still touches is the pair that was listed.
    for (std::size_t i = 0; i < stays_.size(); ++i)
        if (pairs_[stays_[i]].touching) Deliver(stays_[i], Kind::Stay);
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
    const Touching moved = active_.back();
    active_[pair.activeSlot] = moved;
    pairs_[moved.pair].activeSlot = pair.activeSlot;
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

void ContactLedger::Switched(int slot, bool on) {
    for (std::uint32_t p : backend_.ColliderAt(slot).pairs) {
        Pair& pair = pairs_[p];
        if (pair.a == slot)
            pair.offA = !on;
        else
            pair.offB = !on;
    }
}

void ContactLedger::Hearing(Pair& pair) {
    // A side gone for good is never delivered to again.
    pair.handlersA = Exists(backend_.ColliderAt(pair.a), pair.genA) ? pair.objectA->ContactHandlers() : 0;
    pair.handlersB = Exists(backend_.ColliderAt(pair.b), pair.genB) ? pair.objectB->ContactHandlers() : 0;
    pair.listenersSeen = engine_.ContactListenersVersion();
    if (pair.touching) active_[pair.activeSlot].mayHearStay = WorkOutMayHearStay(pair);
}

// While Box2D's contact lives, so do both bodies, and so their rigidbodies: removing one
// destroys its body, which ends the contact first.
Rigidbody* ContactLedger::RigidbodyA(const Pair& pair) {
    if (!pair.rigidbodyA) return nullptr;
    return pair.contact || Object::HandleLives(pair.bodyA) ? pair.rigidbodyA : nullptr;
}

Rigidbody* ContactLedger::RigidbodyB(const Pair& pair) {
    if (!pair.rigidbodyB) return nullptr;
    return pair.contact || Object::HandleLives(pair.bodyB) ? pair.rigidbodyB : nullptr;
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
    const auto listeners = object.ContactBehaviours();
    // Index loop: a handler may add behaviours to this object.
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        Behaviour& b = *listeners[i];
        if (!(b.ContactHandlers() & bit) || !b.HasStarted() || !b.IsEnabled() || !object.ActiveInHierarchy()) continue;
        engine_.Guarded(b, HandlerName(handler), [&] { Call(b, handler, other); });
    }
}

void ContactLedger::Deliver(std::uint32_t p, Kind kind) {
    Pair& pair = pairs_[p];
    if (kind != Kind::Stay) {
        if (!Exists(backend_.ColliderAt(pair.a), pair.genA) || !Exists(backend_.ColliderAt(pair.b), pair.genB)) return;
    } else if (pair.offA || pair.offB) {
        return;  // a collider switched off by an earlier handler feels nothing more
    }
    const auto first = pair.trigger ? ContactHandler::TriggerEnter : ContactHandler::CollisionEnter;
    const auto handler = static_cast<ContactHandler>(static_cast<int>(first) + static_cast<int>(kind));
    const ContactHandlerSet bit = ContactHandlerBit(handler);
    // Who hears it: each side's object, then its body's object if the collider sits on a
    // child. Fixed before any handler runs: one added by a handler has not started yet.
    if (pair.listenersSeen != engine_.ContactListenersVersion()) Hearing(pair);
    GameObject* const hearA = (pair.handlersA & bit) != 0 ? pair.objectA : nullptr;
    GameObject* const hearB = (pair.handlersB & bit) != 0 ? pair.objectB : nullptr;
    GameObject* const bodyA = pair.bodyElsewhereA ? IfHears(BodyObject(RigidbodyA(pair)), bit) : nullptr;
    GameObject* const bodyB = pair.bodyElsewhereB ? IfHears(BodyObject(RigidbodyB(pair)), bit) : nullptr;
    const bool toA = hearA || bodyA, toB = hearB || bodyB;
    // Many contacts have no one to hear them (a crate resting on the ground): nothing is
    // made for them.
    if (!toA && !toB) return;

    // Taken now: handlers may end this contact.
    Collider& ca = *pair.colliderA;
    Collider& cb = *pair.colliderB;
    GameObject& objectA = *pair.objectA;
    GameObject& objectB = *pair.objectB;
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
    Rigidbody* const rba = toB ? RigidbodyA(pair) : nullptr;  // each side's view holds the other's
    Rigidbody* const rbb = toA ? RigidbodyB(pair) : nullptr;
    if (toA) {
        const Collision forA{&cb, &ca, &objectB, rbb, {-n.x, -n.y}, {vb.x - va.x, vb.y - va.y}};
        if (hearA) Tell(*hearA, handler, forA);
        if (bodyA) Tell(*bodyA, handler, forA);
    }
    if (toB) {
        const Collision forB{&ca, &cb, &objectA, rba, {n.x, n.y}, {va.x - vb.x, va.y - vb.y}};
        if (hearB) Tell(*hearB, handler, forB);
        if (bodyB) Tell(*bodyB, handler, forB);
    }
}

}  // namespace engine
