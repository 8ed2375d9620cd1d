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
    IsPlayerNear();
    IsWallHit();
    EnumMachine();
    StateMachine();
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

bool Frog::IsPlayerNear() {
    const engine::GameObject& self = gameObject();
    const engine::Vec2 size{kSightWidth, self.LocalScale().y};
    const engine::RaycastHit hit =
        engine::Physics::BoxCast(self.Position().xy(), size, 0, {-1, 0}, kSightCastDistance, playerLayer);
    if (!hit) return false;
    Face(self.Position().x - hit.collider->gameObject().Position().x >= 0 ? 1.0f : -1.0f);
    isCharging = true;
    return true;
}

bool Frog::IsWallHit() {
    const engine::RaycastHit hit =
        engine::Physics::Raycast(gameObject().Position().xy(), {-Facing(), 0}, kWallDistance, groundLayer);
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

void Frog::StateMachine() {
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
    if (auto* body = myRigidbody.get(); body && body->Velocity().y < 0) myState = State::Falling;
    if (IsGrounded()) myState = State::Idle;
}

void Frog::Jump() {
    jumpVector = {-Facing() * jumpDistance, jumpHeight};
    if (auto* body = myRigidbody.get()) body->SetVelocity(jumpVector);
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("FrogJump", false);
}

bool Frog::IsGrounded() const {
    return static_cast<bool>(
        engine::Physics::Raycast(gameObject().Position().xy(), {0, -1}, kGroundDistance, groundLayer));
}

float Frog::Facing() const { return gameObject().LocalScale().x; }

void Frog::Face(float side) {
    const engine::Vec3 scale = gameObject().LocalScale();
    gameObject().SetLocalScale({side, scale.y, scale.z});
}
