#pragma once
// Contact bookkeeping: Box2D's begin and end callbacks only record pairs and
// queue events; the events and the stays are handed to behaviours afterwards,
// with the world unlocked, so handlers may destroy, switch and move things.
// Private to the physics room.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class PhysicsBackend;
class Rigidbody;
struct Collision;

class ContactLedger final : public b2ContactListener {
public:
    ContactLedger(Engine& engine, PhysicsBackend& backend) : engine_(engine), backend_(backend) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // After a step: queued enters and exits, then stays of pairs older than this step.
    void Dispatch();
    // Hands out every queued event now (re-entrant: a nested call continues the same queue).
    void Flush();
    // Trigger overlaps that Box2D makes no contact for (a kinematic body against a
    // static or kinematic one): the backend finds them and reports them here.
    std::uint32_t BeginOverlap(int a, int b);
    void EndOverlap(std::uint32_t pair, std::uint32_t generation);
    bool IsLive(std::uint32_t pair, std::uint32_t generation) const {
        return pairs_[pair].inUse && pairs_[pair].generation == generation && pairs_[pair].touching;
    }
    std::uint32_t GenerationOf(std::uint32_t pair) const { return pairs_[pair].generation; }
    // Forgets the collider's touching pairs without telling anyone (engine teardown);
    // its queued events are skipped at delivery, the collider being gone.
    void Drop(int colliderSlot);
    // The collider was switched off or on: its touching pairs' stays follow.
    void Switched(int colliderSlot, bool on);

private:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    // What a stay's delivery reads fills the first cache line, so that it reads neither
    // collider's record: a touching pair's colliders both exist (one being removed ends
    // its pairs first), and what it takes of them does not change while they do.
    struct alignas(64) Pair {
        b2Contact* contact = nullptr;  // null once the contact ended
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        GameObject* objectA = nullptr;  // the colliders' own objects
        GameObject* objectB = nullptr;
        // Each side's rigidbody when the contact began (null: none), read only while its
        // handle lives.
        Rigidbody* rigidbodyA = nullptr;
        Rigidbody* rigidbodyB = nullptr;
        std::uint32_t listenersSeen = 0;  // the engine's listeners version the handlers below are for
        // The handlers each side's object has.
        ContactHandlerSet handlersA = 0, handlersB = 0;
        bool trigger : 1 = false;
        bool touching : 1 = false;
        bool offA : 1 = false, offB : 1 = false;  // that collider is switched off: it feels no stay
        // Whether that rigidbody sits on another object than its collider (a child collider),
        // whose object then hears the contact too.
        bool bodyElsewhereA : 1 = false, bodyElsewhereB : 1 = false;
        // Read for enters and exits, and when the pair opens, ends or is switched.
        bool inUse = false;
        std::uint32_t generation = 1;
        Handle bodyA, bodyB;               // the rigidbodies' handles
        int a = -1, b = -1;                // collider slots
        std::uint32_t genA = 0, genB = 0;  // their generations when the contact began
        std::uint32_t activeSlot = 0;
        std::uint32_t indexInA = 0, indexInB = 0;  // places in each collider's list of pairs
    };
    static_assert(offsetof(Pair, generation) == 64, "what a stay reads fills the first line");
    // A touching pair as the walk over them after each step reads it: the pairs
    // themselves are read only for the stays someone may hear.
    struct Touching {
        std::uint32_t pair = 0;
        bool mayHearStay = false;  // for the listeners as they were when last heard
        // Began in the step being dispatched (every step that opens pairs is): no stay yet.
        bool beganNow = true;
    };
    struct Event {
        std::uint32_t pair;
        std::uint32_t generation;
        Kind kind;
    };

    std::uint32_t NewPair();
    // A pair that begins touching now, with its enter event queued; contact is null for
    // overlaps the layer finds itself.
    std::uint32_t OpenPair(int a, int b, b2Contact* contact, bool trigger);
    void FreePair(std::uint32_t p);
    void Deactivate(std::uint32_t p);
    // The sides' handlers, and whether a stay may have someone to hear it (Deliver decides
    // for sure) if the pair touches, for the listeners as they now are.
    void Hearing(Pair& pair);
    // From the sides' handlers as Hearing has just read them.
    bool WorkOutMayHearStay(const Pair& pair) const;
    // Each side's rigidbody, while it lives.
    static Rigidbody* RigidbodyA(const Pair& pair);
    static Rigidbody* RigidbodyB(const Pair& pair);
    void Deliver(std::uint32_t p, Kind kind);
    // Calls the handler on each behaviour of the object that overrides it and runs now, in
    // component order. Other: the Collider a trigger's handlers take, or the Collision a
    // collision's take.
    template <class Other>
    void Tell(GameObject& object, ContactHandler handler, Other& other);
    void Link(std::uint32_t p);
    void Unlink(std::uint32_t p, int colliderSlot);

    Engine& engine_;
    PhysicsBackend& backend_;
    std::vector<Pair> pairs_;
    std::vector<std::uint32_t> freePairs_;
    std::vector<Touching> active_;
    std::uint32_t activeHeardFor_ = 0;  // listeners version every entry of active_ is for
    std::vector<Event> events_;
    std::size_t head_ = 0;
    int flushDepth_ = 0;
    std::vector<std::uint32_t> stays_;  // pairs, reused each step
};

}  // namespace engine
