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

const char* HandlerName(bool trigger, int kind) {
    static const char* const names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                            {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return names[trigger ? 1 : 0][kind];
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
    pair.beganStep = step_;
    pair.trigger = trigger;
    pair.touching = true;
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
    for (std::uint32_t p : active_)
        if (pairs_[p].beganStep != step) stays_.push_back({p, pairs_[p].generation, Kind::Stay});
    for (std::size_t i = 0; i < stays_.size(); ++i) {
        const Event e = stays_[i];
        const Pair& pair = pairs_[e.pair];
        if (!pair.inUse || pair.generation != e.generation || !pair.touching) continue;
        // A collider switched off by an earlier handler feels nothing more.
        if (!backend_.ColliderAt(pair.a).simulated || !backend_.ColliderAt(pair.b).simulated) continue;
        Deliver(e.pair, Kind::Stay);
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

bool ContactLedger::SidesExist(const Pair& pair) const {
    const ColliderRecord& a = backend_.ColliderAt(pair.a);
    const ColliderRecord& b = backend_.ColliderAt(pair.b);
    return a.inUse && a.generation == pair.genA && b.inUse && b.generation == pair.genB;
}

void ContactLedger::Drop(int slot) {
    auto& own = backend_.ColliderAt(slot).pairs;
    while (!own.empty()) {
        const std::uint32_t p = own.back();
        Deactivate(p);
        FreePair(p);
    }
}

template <class MakeCollision>
void ContactLedger::Notify(GameObject& object, Kind kind, bool trigger, Collider& other, MakeCollision&& collision) {
    if (!object.HasContactHandlers(trigger)) return;
    const char* name = HandlerName(trigger, static_cast<int>(kind));
    const auto first = trigger ? ContactHandler::TriggerEnter : ContactHandler::CollisionEnter;
    const auto handler = static_cast<ContactHandler>(static_cast<int>(first) + static_cast<int>(kind));
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->Overrides(handler) || !b->HasStarted() || !b->IsActiveAndEnabled()) continue;
        engine_.Guarded(*b, name, [&] {
            if (trigger) {
                switch (kind) {
                    case Kind::Enter: b->OnTriggerEnter(other); break;
                    case Kind::Stay: b->OnTriggerStay(other); break;
                    case Kind::Exit: b->OnTriggerExit(other); break;
                }
            } else {
                switch (kind) {
                    case Kind::Enter: b->OnCollisionEnter(collision()); break;
                    case Kind::Stay: b->OnCollisionStay(collision()); break;
                    case Kind::Exit: b->OnCollisionExit(collision()); break;
                }
            }
        });
    }
}

void ContactLedger::Deliver(std::uint32_t p, Kind kind) {
    const Pair pair = pairs_[p];  // a copy: handlers may end this contact
    if (!SidesExist(pair)) return;
    Collider* ca = backend_.ColliderAt(pair.a).collider;
    Collider* cb = backend_.ColliderAt(pair.b).collider;
    GameObject& objA = ca->gameObject();
    GameObject& objB = cb->gameObject();
    Rigidbody* rba = Resolve(pair.bodyA);
    Rigidbody* rbb = Resolve(pair.bodyB);
    GameObject* bodyObjA = rba && &rba->gameObject() != &objA ? &rba->gameObject() : nullptr;
    GameObject* bodyObjB = rbb && &rbb->gameObject() != &objB ? &rbb->gameObject() : nullptr;
    // Many contacts have no handler on either side (a crate resting on the ground):
    // nothing is made for them.
    const bool t = pair.trigger;
    if (!objA.HasContactHandlers(t) && !objB.HasContactHandlers(t) && !(bodyObjA && bodyObjA->HasContactHandlers(t)) &&
        !(bodyObjB && bodyObjB->HasContactHandlers(t)))
        return;

    // Both sides' views, made on first use and then kept, so the second side sees the
    // contact as the first did even if a handler has ended it since.
    bool made = false;
    Collision forA, forB;
    const auto make = [&] {
        if (made) return;
        made = true;
        // An earlier handler may have ended the contact; Box2D has freed it then.
        const Pair& live = pairs_[p];
        b2Vec2 n(0, 0), va, vb;  // n from A to B
        if (const b2Contact* contact = live.inUse && live.generation == pair.generation ? live.contact : nullptr) {
            n = NormalOf(*contact);
            va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
            vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        } else {
            va = backend_.VelocityOf(pair.a);
            vb = backend_.VelocityOf(pair.b);
        }
        forA = {cb, ca, &objB, rbb, {-n.x, -n.y}, {vb.x - va.x, vb.y - va.y}};
        forB = {ca, cb, &objA, rba, {n.x, n.y}, {va.x - vb.x, va.y - vb.y}};
    };
    const auto collisionA = [&]() -> const Collision& { return make(), forA; };
    const auto collisionB = [&]() -> const Collision& { return make(), forB; };

    Notify(objA, kind, pair.trigger, *cb, collisionA);
    if (bodyObjA) Notify(*bodyObjA, kind, pair.trigger, *cb, collisionA);
    Notify(objB, kind, pair.trigger, *ca, collisionB);
    if (bodyObjB) Notify(*bodyObjB, kind, pair.trigger, *ca, collisionB);
}

}  // namespace engine
