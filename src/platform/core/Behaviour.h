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

private:
    friend class Engine;
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    bool wantsContacts_ = false;
    bool leftRunLists_ = false;   // being destroyed
    std::uint64_t runOrder_ = 0;  // creation number: its place in the engine's run lists
};

}  // namespace engine
