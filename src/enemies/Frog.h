#pragma once
// The hopper: once the player comes near it hops toward the side it faces
// until a wall stands in front of it; a hazard kills it. Faces -x at scale +1.
#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Frog : public engine::Behaviour {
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
    bool IsPlayerNear();
    bool IsWallHit();
    void EnumMachine();
    void StateMachine();
    void Jump();
    bool IsGrounded() const;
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

    // The animation booleans, set every step by slots found once.
    engine::Animator::BoolSlot isIdleSlot{"isIdle"};
    engine::Animator::BoolSlot isJumpingSlot{"isJumping"};
    engine::Animator::BoolSlot isFallingSlot{"isFalling"};
};
