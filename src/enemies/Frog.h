#pragma once
// The hopper: once the player comes near it hops toward the side it faces
// until a wall stands in front of it; a hazard kills it. Faces -x at scale +1.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

// Aligned to a line: its step reads the first two, whatever the allocator gives.
class alignas(64) Frog : public engine::Behaviour {
public:
    enum class State : std::int32_t { Idle = 0, Jumping = 1, Falling = 2 };

    static constexpr float kHopInterval = 0.7f;

    static void Describe(engine::TypeBuilder<Frog>& t);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Animation event at the end of the death animation.
    void DestroyGO();

    engine::Vec2 JumpVector() const { return jumpVector; }
    bool IsCharging() const { return isCharging; }
    bool IsAlive() const { return isAlive; }
    State MyState() const { return myState; }

private:
    // The step's parts, at the frog's position as the step found it.
    bool IsPlayerNear(engine::Vec2 position);
    bool IsWallHit(engine::Vec2 position);
    void EnumMachine();
    void StateMachine(engine::Vec2 position);
    void Jump();
    bool IsGrounded(engine::Vec2 position) const;
    float Facing() const;
    void Face(float side);

public:
    float jumpHeight = 0;
    float jumpDistance = 0;

private:
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Animator> myAnimator;
    engine::Vec2 jumpVector{};
    bool isCharging = false;

public:
    engine::LayerMask playerLayer{};
    engine::LayerMask groundLayer{};
    // Seconds until the next hop.
    float timer = 0;

private:
    bool isAlive = true;
    State myState = State::Idle;
};
