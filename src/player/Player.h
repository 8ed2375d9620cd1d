#pragma once
// The character the user steers through a level: input, running, jumping with
// coyote time, dashing, contacts by tag, death and restart, and the level exit.
#include <cstdint>

#include "platform/binding/InputContext.h"
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsMaterial.h"

namespace engine {
class Animator;
class BoxCollider;
class Button;
class Canvas;
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

// Aligned to a line: its frame and contacts read as few of them as its fields fill.
class alignas(64) Player : public engine::Behaviour {
public:
    enum class State : std::int32_t { Idle = 0, Running = 1, Jumping = 2, Falling = 3, Dashing = 4, Pushing = 5 };

    static void Describe(engine::TypeBuilder<Player>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // Input actions.
    void OnMove(const engine::InputContext& context);
    void OnJump(const engine::InputContext& context);
    void OnDash(const engine::InputContext& context);
    void OnBack(const engine::InputContext& context);
    // On-screen buttons.
    void MoveLeft(bool value);
    void MoveRight(bool value);
    void Jump(bool value);
    void Dash(bool value);
    // Animation events.
    void Alive();
    void DestroyGameobject();
    void EnterPortal();
    // Called by cut-scenes, bosses and the gem.
    void CutsceneMode(bool value);
    void PickedUpGem();

    bool IsAlive() const { return isAlive; }
    bool HasGem() const { return hasGem; }
    bool CanDash() const { return canDash; }
    bool CanJump() const { return canJump; }
    bool IsPushing() const { return isPushing; }
    bool IsMovingLeft() const { return isMovingLeft; }
    bool IsMovingRight() const { return isMovingRight; }
    float CoyoteTimer() const { return coyoteTimer; }
    float DashingTime() const { return dashingTime; }
    float OriginalGravity() const { return originalGravity; }
    int CurrentSceneIndex() const { return currentSceneIndex; }
    State MyState() const { return myState; }
    engine::Vec2 MoveInput() const { return moveInput; }

private:
    // Per-frame steps, in the order Update runs them, on the character's own parts.
    // Each ground test is a fresh cast, as the rules have it.
    void MoveStep(engine::Rigidbody& body);
    void TurnStep(const engine::Rigidbody& body);
    void StateStep(const engine::Rigidbody& body);
    void AnimationStep(engine::Animator& animator);
    void CoyoteStep();
    void DashTimerStep();
    void VerticalCapStep(engine::Rigidbody& body);
    void FrictionStep(engine::BoxCollider& collider);

    bool HasItsParts() const;
    bool IsGrounded() const;
    void SpawnDust(const engine::TemplateRef& dust);
    void Bounce(float force);
    void Die();
    void FreezePosition();
    void Exit(engine::GameObject& portal);
    void RemoveBossTriggers();

    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Vec2 moveInput{};
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::BoxCollider> myBodyCollider;

public:
    engine::LayerMask groundLayerMask{};
    float moveSpeed = 0;
    float jumpSpeed = 0;
    engine::PhysicsMaterialRef highFrictMat;
    float coyoteSeconds = 0;

private:
    bool canJump = false;
    float coyoteTimer = 0;

public:
    float dashSpeed = 0;
    engine::TemplateRef dustTrail;
    engine::TemplateRef dustTrailLanding;
    engine::Ref<engine::Canvas> controlCanvas;
    engine::Ref<engine::Button> dashButton;
    bool canDashJump = false;
    engine::Ref<engine::Canvas> cutSceneModeCanvas;

private:
    bool isMovingLeft = false;
    bool isMovingRight = false;
    bool isPushing = false;
    bool isAlive = true;
    bool hasGem = false;

public:
    bool isDashing = false;
    bool usingKeyboard = false;

private:
    bool canDash = true;

public:
    // Only the starting amount of a life; a dash that ends by time reloads 0.3 s.
    float dashingTime = 0.3f;

private:
    float originalGravity = 0;
    int currentSceneIndex = 0;
    State myState = State::Idle;
};
