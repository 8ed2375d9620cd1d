#pragma once
// Base of the game's behaviours: per-frame, fixed-step and contact handlers,
// and timed sequences owned by the behaviour.
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace engine {

class Collider;
struct Collision;

// The six contact handlers, as bits of the set a behaviour type overrides.
enum class ContactHandler : std::uint8_t {
    CollisionEnter,
    CollisionStay,
    CollisionExit,
    TriggerEnter,
    TriggerStay,
    TriggerExit
};
using ContactHandlerSet = std::uint8_t;
constexpr ContactHandlerSet ContactHandlerBit(ContactHandler h) {
    return static_cast<ContactHandlerSet>(1u << static_cast<unsigned>(h));
}
constexpr ContactHandlerSet kTriggerHandlers = ContactHandlerBit(ContactHandler::TriggerEnter) |
                                               ContactHandlerBit(ContactHandler::TriggerStay) |
                                               ContactHandlerBit(ContactHandler::TriggerExit);
constexpr ContactHandlerSet kCollisionHandlers = ContactHandlerBit(ContactHandler::CollisionEnter) |
                                                 ContactHandlerBit(ContactHandler::CollisionStay) |
                                                 ContactHandlerBit(ContactHandler::CollisionExit);

class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}

    // Contacts, delivered after the physics step with the other side.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Runs the first step now; the rest as the engine resumes it. Ends with this
    // behaviour, or when stopped through the handle.
    SequenceHandle StartSequence(Sequence sequence);

    bool HasStarted() const { return started_; }
    // Whether its type overrides that handler: physics calls no other.
    bool Overrides(ContactHandler h) const { return (contactHandlers_ & ContactHandlerBit(h)) != 0; }
    ContactHandlerSet ContactHandlers() const { return contactHandlers_; }

private:
    friend class Engine;
    // Packed into the four bytes that Component leaves at its end, so that a
    // behaviour's own fields begin 48 bytes in and its first line holds more of them.
    bool started_ : 1 = false;
    bool wantsUpdate_ : 1 = false;
    bool wantsFixedUpdate_ : 1 = false;
    bool leftRunLists_ : 1 = false;  // being destroyed
    ContactHandlerSet contactHandlers_ = 0;
    std::uint64_t runOrder_ = 0;  // creation number: its place in the engine's run lists
};

}  // namespace engine
