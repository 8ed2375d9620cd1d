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

void ContactLedger::Unlink(std::vector<std::uint32_t>& list, std::uint32_t p) {
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

void ContactLedger::BeginContact(b2Contact* contact) {
    const int a = PhysicsBackend::SlotOf(*contact->GetFixtureA());
    const int b = PhysicsBackend::SlotOf(*contact->GetFixtureB());
    const std::uint32_t p = NewPair();
    Pair& pair = pairs_[p];
    pair.a = a;
    pair.b = b;
    pair.contact = contact;
    pair.bodyA = backend_.RigidbodyHandleOf(a);
    pair.bodyB = backend_.RigidbodyHandleOf(b);
    pair.beganStep = step_;
    pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pair.touching = true;
    pair.inUse = true;
    pair.activeSlot = static_cast<std::uint32_t>(active_.size());
    active_.push_back(p);
    backend_.ColliderAt(a).pairs.push_back(p);
    backend_.ColliderAt(b).pairs.push_back(p);
    events_.push_back({p, pair.generation, Kind::Enter});
}

void ContactLedger::EndContact(b2Contact* contact) {
    const int a = PhysicsBackend::SlotOf(*contact->GetFixtureA());
    const int b = PhysicsBackend::SlotOf(*contact->GetFixtureB());
    auto& listA = backend_.ColliderAt(a).pairs;
    auto& listB = backend_.ColliderAt(b).pairs;
    const auto& shorter = listA.size() <= listB.size() ? listA : listB;
    auto it = std::find_if(shorter.begin(), shorter.end(), [&](std::uint32_t p) { return pairs_[p].contact == contact; });
    if (it == shorter.end()) return;
    const std::uint32_t p = *it;
    Unlink(listA, p);
    Unlink(listB, p);
    Pair& pair = pairs_[p];
    const std::uint32_t moved = active_.back();
    active_[pair.activeSlot] = moved;
    pairs_[moved].activeSlot = pair.activeSlot;
    active_.pop_back();
    pair.contact = nullptr;
    pair.touching = false;
    events_.push_back({p, pair.generation, Kind::Exit});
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

void ContactLedger::Drop(int slot) {
    for (std::size_t i = head_; i < events_.size(); ++i) {
        const Event& e = events_[i];
        Pair& pair = pairs_[e.pair];
        if (pair.inUse && pair.generation == e.generation && (pair.a == slot || pair.b == slot)) {
            if (pair.touching) {
                // Still touching: unlink it like an end would.
                Unlink(backend_.ColliderAt(pair.a).pairs, e.pair);
                Unlink(backend_.ColliderAt(pair.b).pairs, e.pair);
                const std::uint32_t moved = active_.back();
                active_[pair.activeSlot] = moved;
                pairs_[moved].activeSlot = pair.activeSlot;
                active_.pop_back();
            }
            FreePair(e.pair);
        }
    }
    auto& own = backend_.ColliderAt(slot).pairs;
    while (!own.empty()) {
        const std::uint32_t p = own.back();
        Pair& pair = pairs_[p];
        Unlink(backend_.ColliderAt(pair.a).pairs, p);
        Unlink(backend_.ColliderAt(pair.b).pairs, p);
        const std::uint32_t moved = active_.back();
        active_[pair.activeSlot] = moved;
        pairs_[moved].activeSlot = pair.activeSlot;
        active_.pop_back();
        FreePair(p);
    }
}

void ContactLedger::Deliver(std::uint32_t p, Kind kind) {
    const Pair pair = pairs_[p];  // a copy: handlers may end this contact
    Collider* ca = backend_.ColliderAt(pair.a).collider;
    Collider* cb = backend_.ColliderAt(pair.b).collider;
    b2Vec2 n(0, 0);
    if (pair.contact && !pair.trigger) {
        b2WorldManifold manifold;
        pair.contact->GetWorldManifold(&manifold);
        n = manifold.normal;  // from A to B
    }
    const b2Vec2 va = backend_.VelocityOf(pair.a), vb = backend_.VelocityOf(pair.b);
    Rigidbody* rba = Resolve(pair.bodyA);
    Rigidbody* rbb = Resolve(pair.bodyB);
    const Collision forA{cb, ca, &cb->gameObject(), rbb, {-n.x, -n.y}, {vb.x - va.x, vb.y - va.y}};
    const Collision forB{ca, cb, &ca->gameObject(), rba, {n.x, n.y}, {va.x - vb.x, va.y - vb.y}};

    GameObject& objA = ca->gameObject();
    GameObject& objB = cb->gameObject();
    Notify(objA, kind, pair.trigger, *cb, forA);
    if (rba && &rba->gameObject() != &objA) Notify(rba->gameObject(), kind, pair.trigger, *cb, forA);
    Notify(objB, kind, pair.trigger, *ca, forB);
    if (rbb && &rbb->gameObject() != &objB) Notify(rbb->gameObject(), kind, pair.trigger, *ca, forB);
}

void ContactLedger::Notify(GameObject& object, Kind kind, bool trigger, Collider& other, const Collision& collision) {
    const char* name = HandlerName(trigger, static_cast<int>(kind));
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.Components()[i].get());
        if (!b || !b->HasStarted() || !b->IsActiveAndEnabled()) continue;
        engine_.Guarded(*b, name, [&] {
            if (trigger) {
                switch (kind) {
                    case Kind::Enter: b->OnTriggerEnter(other); break;
                    case Kind::Stay: b->OnTriggerStay(other); break;
                    case Kind::Exit: b->OnTriggerExit(other); break;
                }
            } else {
                switch (kind) {
                    case Kind::Enter: b->OnCollisionEnter(collision); break;
                    case Kind::Stay: b->OnCollisionStay(collision); break;
                    case Kind::Exit: b->OnCollisionExit(collision); break;
                }
            }
        });
    }
}

}  // namespace engine
