/*
 * Each physics step looks for the player, looks for a wall, writes the current state to the
 * animator, then works out the next state. Sight sets isCharging and the facing; a wall ahead
 * clears the flag, while losing sight does not. While charging, StateMachine counts a timer down
 * and hops to the facing side when it has run out. A hazard contact stops the state machine and
 * starts the death animation, and DestroyGO removes the object.
 */
#include "enemies/Frog.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kSightWidth = 12.0f;
constexpr float kSightCastDistance = 0.1f;
constexpr float kWallDistance = 1.0f;
constexpr float kGroundDistance = 1.0f;

// The animation booleans, set every step: shared by every frog, which keeps them off the
// frogs' own lines (they nearly always play one controller).
engine::Animator::BoolSlot isIdleSlot{"isIdle"};
engine::Animator::BoolSlot isJumpingSlot{"isJumping"};
engine::Animator::BoolSlot isFallingSlot{"isFalling"};

}  // namespace

void Frog::Describe(engine::TypeBuilder<Frog>& t) {
    t.Field("jumpHeight", &Frog::jumpHeight);
    t.Field("jumpDistance", &Frog::jumpDistance);
    t.Field("playerLayer", &Frog::playerLayer);
    t.Field("groundLayer", &Frog::groundLayer);
    t.Field("timer", &Frog::timer);
    t.Entry("DestroyGO", &Frog::DestroyGO);
}

void Frog::Start() {
    myRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    myAnimator = gameObject().GetComponent<engine::Animator>();
}

void Frog::FixedUpdate() {
    // Nothing in the step moves the frog (a hop only sets its velocity), so its position is read once.
    const engine::Vec2 position = gameObject().Position().xy();
    // The order matters: sight may turn the frog, and the wall ray then follows the new facing, so
    // a wall wins over a player seen in the same step. The animator gets the state left by the
    // previous step.
    IsPlayerNear(position);
    IsWallHit(position);
    EnumMachine();
    StateMachine(position);
}

void Frog::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Hazard")) return;
    isAlive = false;
    if (auto* body = myRigidbody.get()) {
        body->SetVelocity({0, 0});
        body->SetGravityScale(0);
    }
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDead");
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("EnemyDead", false);
}

void Frog::DestroyGO() { engine().Destroy(gameObject()); }

bool Frog::IsPlayerNear(engine::Vec2 position) {
    // The box is centred on the frog, so it reaches 6 to either side; the short cast adds 0.1 to
    // the left.
    const engine::Vec2 size{kSightWidth, gameObject().LocalScale().y};
    const engine::RaycastHit hit =
        engine::Physics::BoxCast(position, size, 0, {-1, 0}, kSightCastDistance, playerLayer);
    if (!hit) return false;
    // Scale +1 faces -x: a frog at 10 with the player at 7 gets 3, hence +1. That is why Facing is
    // negated where a direction is needed.
    Face(position.x - hit.collider->gameObject().Position().x >= 0 ? 1.0f : -1.0f);
    isCharging = true;
    return true;
}

bool Frog::IsWallHit(engine::Vec2 position) {
    const engine::RaycastHit hit = engine::Physics::Raycast(position, {-Facing(), 0}, kWallDistance, groundLayer);
    if (hit) isCharging = false;
    return static_cast<bool>(hit);
}

void Frog::EnumMachine() {
    auto* animator = myAnimator.get();
    if (!animator) return;
    switch (myState) {
        case State::Idle:
            animator->SetBool(isIdleSlot, true);
            animator->SetBool(isJumpingSlot, false);
            animator->SetBool(isFallingSlot, false);
            break;
        case State::Jumping:
            animator->SetBool(isJumpingSlot, true);
            animator->SetBool(isIdleSlot, false);
            animator->SetBool(isFallingSlot, false);
            break;
        case State::Falling:
            animator->SetBool(isFallingSlot, true);
            animator->SetBool(isJumpingSlot, false);
            animator->SetBool(isIdleSlot, false);
            break;
    }
}

void Frog::StateMachine(engine::Vec2 position) {
    // This also freezes the timer, so a dead frog does not hop again.
    if (!isAlive) return;
    if (!isCharging) {
        myState = State::Idle;
        return;
    }
    myState = State::Jumping;
    if (timer < 0) {
        Jump();
        timer = kHopInterval;
    } else {
        timer -= engine::Time::DeltaTime();
    }
    // Later tests override earlier ones: falling replaces jumping, and ground within 1 below
    // replaces both, so a frog still close to the ground after its hop counts as idle.
    if (auto* body = myRigidbody.get(); body && body->Velocity().y < 0) myState = State::Falling;
    if (IsGrounded(position)) myState = State::Idle;
}

void Frog::Jump() {
    // Both settings serve as velocity components, not lengths: facing +1 with distance 3 and
    // height 5 gives (-3, 5).
    jumpVector = {-Facing() * jumpDistance, jumpHeight};
    if (auto* body = myRigidbody.get()) body->SetVelocity(jumpVector);
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("FrogJump", false);
}

bool Frog::IsGrounded(engine::Vec2 position) const {
    return static_cast<bool>(engine::Physics::Raycast(position, {0, -1}, kGroundDistance, groundLayer));
}

float Frog::Facing() const { return gameObject().LocalScale().x; }

void Frog::Face(float side) {
    const engine::Vec3 scale = gameObject().LocalScale();
    gameObject().SetLocalScale({side, scale.y, scale.z});
}
