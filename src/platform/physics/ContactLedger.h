#pragma once
// Contact bookkeeping: Box2D's begin and end callbacks only record pairs and
// queue events; the events and the stays are handed to behaviours afterwards,
// with the world unlocked, so handlers may destroy, switch and move things.
// Private to the physics room.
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
struct Collision;

class ContactLedger final : public b2ContactListener {
public:
    ContactLedger(Engine& engine, PhysicsBackend& backend) : engine_(engine), backend_(backend) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void StepStarting(unsigned long step) { step_ = step; }
    // After a step: queued enters and exits, then stays of pairs older than this step.
    void Dispatch(unsigned long step);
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

private:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    // What the walk over touching pairs and delivery read fills the first cache line.
    struct alignas(64) Pair {
        unsigned long beganStep = 0;
        std::uint32_t generation = 1;
        std::uint32_t listenersSeen = 0;   // the engine's listeners version the hearing below is for
        int a = -1, b = -1;                // collider slots
        std::uint32_t genA = 0, genB = 0;  // their generations when the contact began
        b2Contact* contact = nullptr;      // null once the contact ended
        Handle bodyA, bodyB;               // each side's rigidbody when the contact began
        // The handlers each side's object has, as Hears reads them: kept with mayHearStay,
        // so a side that hears nothing is not looked at.
        ContactHandlerSet handlersA = 0, handlersB = 0;
        bool mayHearStay = false;
        // Whether that rigidbody sits on another object than its collider (a child collider),
        // whose object then hears the contact too.
        bool bodyElsewhereA = false, bodyElsewhereB = false;
        bool trigger = false;
        bool touching = false;
        bool inUse = false;
        std::uint32_t activeSlot = 0;
        std::uint32_t indexInA = 0, indexInB = 0;  // places in each collider's list of pairs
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
    // Whether a stay of the pair may have someone to hear it (Deliver decides for sure),
    // worked out again only when listeners have come or gone since.
    bool MayHearStay(Pair& pair);
    // The above and the sides' handlers, for the listeners as they now are.
    void Hearing(Pair& pair) const;
    // From the sides' handlers as Hearing has just read them.
    bool WorkOutMayHearStay(const Pair& pair) const;
    void Deliver(std::uint32_t p, Kind kind);
    // Calls the handler on each behaviour of the object that overrides it and runs now:
    // a trigger handler with the other collider, a collision handler with this side's view.
    // Each of the object's behaviours that hears handler, in component order. Other: the
    // Collider a trigger's handlers take, or the Collision a collision's take.
    template <class Other>
    void Tell(GameObject& object, ContactHandler handler, Other& other);
    void Link(std::uint32_t p);
    void Unlink(std::uint32_t p, int colliderSlot);

    Engine& engine_;
    PhysicsBackend& backend_;
    std::vector<Pair> pairs_;
    std::vector<std::uint32_t> freePairs_;
    std::vector<std::uint32_t> active_;  // touching pairs
    std::vector<Event> events_;
    std::size_t head_ = 0;
    int flushDepth_ = 0;
    unsigned long step_ = 0;
    std::vector<Event> stays_;  // reused each step
};

}  // namespace engine
