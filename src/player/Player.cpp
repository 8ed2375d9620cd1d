/*
 * Turns input into velocity, dashes and jumps, and derives the player's state and animation from
 * the resulting motion. Input handlers either store what is held, for Update to apply, or act on
 * the body at once, as Jump and Dash do. Update runs its steps in a fixed order: movement sets the
 * velocity, StateStep classifies it into myState, and the animation, coyote and friction steps
 * read that state. Before Alive is called, Update, jumps and dashes do nothing.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace {
// A dash that ends by time reloads this, not the amount set on the object.
constexpr float DASH_RELOAD_SECONDS = 0.3f;
constexpr float MAX_FALL_SPEED = 15.0f;
constexpr float MAX_RISE_SPEED = 100.0f;
constexpr float MAX_COYOTE_SECONDS = 0.5f;
constexpr float GROUND_PROBE_DISTANCE = 0.1f;

// The animation booleans, set every frame: shared by every player, which keeps them off
// the players' own lines (they nearly always play one controller).
engine::Animator::BoolSlot isRunningSlot{"isRunning"};
engine::Animator::BoolSlot isJumpingSlot{"isJumping"};
engine::Animator::BoolSlot isFallingSlot{"isFalling"};
engine::Animator::BoolSlot isDashingSlot{"isDashing"};
engine::Animator::BoolSlot isPushingSlot{"isPushing"};
}  // namespace

// Entry points are looked up by these strings, so scene data, timelines and animation events that
// use a name must change along with it.
void Player::Describe(engine::TypeBuilder<Player>& t) {
    t.Field("groundLayerMask", &Player::groundLayerMask);
    t.Field("moveSpeed", &Player::moveSpeed);
    t.Field("jumpSpeed", &Player::jumpSpeed);
    t.Field("highFrictMat", &Player::highFrictMat);
    t.Field("coyoteSeconds", &Player::coyoteSeconds);
    t.Field("dashSpeed", &Player::dashSpeed);
    t.Field("dustTrail", &Player::dustTrail);
    t.Field("dustTrailLanding", &Player::dustTrailLanding);
    t.Field("controlCanvas", &Player::controlCanvas);
    t.Field("dashButton", &Player::dashButton);
    t.Field("canDashJump", &Player::canDashJump);
    t.Field("cutSceneModeCanvas", &Player::cutSceneModeCanvas);
    t.Field("usingKeyboard", &Player::usingKeyboard);
    t.Field("dashingTime", &Player::dashingTime);

    t.Entry("OnMove", &Player::OnMove);
    t.Entry("OnJump", &Player::OnJump);
    t.Entry("OnDash", &Player::OnDash);
    t.Entry("OnBack", &Player::OnBack);
    t.Entry("MoveLeft", &Player::MoveLeft);
    t.Entry("MoveRight", &Player::MoveRight);
    t.Entry("Jump", &Player::Jump);
    t.Entry("Dash", &Player::Dash);
    t.Entry("Alive", &Player::Alive);
    t.Entry("DestroyGameobject", &Player::DestroyGameobject);
    t.Entry("EnterPortal", &Player::EnterPortal);
    t.Entry("CutsceneMode", &Player::CutsceneMode);
    t.Entry("PickedUpGem", &Player::PickedUpGem);

    // Looked up once at start and used without a test.
    t.Needs<engine::Rigidbody>();
    t.Needs<engine::Animator>();
    t.Needs<engine::BoxCollider>();
}

void Player::Start() {
    myRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    myAnimator = gameObject().GetComponent<engine::Animator>();
    myBodyCollider = gameObject().GetComponent<engine::BoxCollider>();
    currentSceneIndex = engine::SceneManager::ActiveSceneBuildIndex();
    // Dash sets the gravity scale to 0 and restores this value when it ends.
    if (engine::Rigidbody* body = myRigidbody.get()) originalGravity = body->GravityScale();
    // Inert until the appearing animation's event calls Alive.
    isAlive = false;
}

void Player::Update() {
    if (!isAlive) return;
    // Each part is found once for the whole step: destruction waits for the end of the
    // frame, so what is found here lasts it.
    engine::Rigidbody* body = myRigidbody.get();
    engine::Animator* animator = myAnimator.get();
    engine::BoxCollider* collider = myBodyCollider.get();
    if (!body || !animator || !collider) return;
    MoveStep(*body);
    TurnStep(*body);
    StateStep(*body);
    AnimationStep(*animator);
    CoyoteStep();
    DashTimerStep();
    VerticalCapStep(*body);
    FrictionStep(*collider);
}

// Skipped during a dash, so the velocity that Dash set is not overwritten by held input.
void Player::MoveStep(engine::Rigidbody& body) {
    if (isDashing) return;
    // Written as a velocity once per frame, so moveSpeed is tuned to the frame rate.
    const float step = moveSpeed * engine::Time::DeltaTime();
    float vx = 0;
    // The held flags come before the keyboard, and left wins when both are held.
    if (isMovingLeft)
        vx = -step;
    else if (isMovingRight)
        vx = step;
    else if (usingKeyboard)
        vx = moveInput.x * step;
    // The vertical speed is kept, so jumps and falls go on while the player steers.
    body.SetVelocity({vx, body.Velocity().y});
}

// The sign of the x scale is the facing, which Dash reads to pick its direction. Standing still
// keeps the last facing.
void Player::TurnStep(const engine::Rigidbody& body) {
    const float vx = body.Velocity().x;
    if (vx == 0) return;
    const engine::Vec3 scale = gameObject().LocalScale();
    gameObject().SetLocalScale({vx < 0 ? -1.0f : 1.0f, scale.y, 0});
}

// The first matching case wins, so the order matters. At the top of a jump, with a vertical speed
// of exactly 0, neither Jumping nor Falling matches, and a player that is not pushing counts as
// Idle in the air.
void Player::StateStep(const engine::Rigidbody& body) {
    const bool grounded = IsGrounded();
    const engine::Vec2 v = body.Velocity();
    if (v.x != 0 && grounded && !isDashing && !isPushing)
        myState = State::Running;
    else if (v.y > 0 && !grounded && !isDashing)
        myState = State::Jumping;
    else if (v.y < 0 && !grounded && !isDashing)
        myState = State::Falling;
    else if (std::abs(v.y) < 0.001f && isDashing)
        myState = State::Dashing;
    else if (isPushing)
        myState = State::Pushing;
    else
        myState = State::Idle;
}

// myState holds one value, so at most one of the five is true; Idle clears them all.
void Player::AnimationStep(engine::Animator& animator) {
    animator.SetBool(isRunningSlot, myState == State::Running);
    animator.SetBool(isJumpingSlot, myState == State::Jumping);
    animator.SetBool(isFallingSlot, myState == State::Falling);
    animator.SetBool(isDashingSlot, myState == State::Dashing);
    animator.SetBool(isPushingSlot, myState == State::Pushing);
}

// Lets a player that has just left a ledge still jump. With coyoteSeconds at 0.2, a jump is
// accepted until 0.2 s after the ground was lost; a setting of 0.8 is cut to 0.5.
void Player::CoyoteStep() {
    if (IsGrounded()) {
        // canJump stands for the airborne case alone; on the ground the jump handlers go by
        // IsGrounded.
        canJump = false;
        coyoteTimer = 0;
        return;
    }
    // Counts the whole time off the ground, rising included, so a rise of 0.3 s has already used
    // up a window of 0.2 s when the fall begins.
    coyoteTimer += engine::Time::DeltaTime();
    // Only a fall opens the window; a rise after a jump or bounce keeps it shut.
    // The setting is meant to lie within 0 to 0.5 s.
    canJump = myState == State::Falling && coyoteTimer < std::clamp(coyoteSeconds, 0.0f, MAX_COYOTE_SECONDS);
}

// Recharges the dash on the ground and times a running one. A dash that ends in the air is not
// recharged until the player is grounded, which allows one dash per time in the air.
void Player::DashTimerStep() {
    // Feeds Button::IsUsable, so the button refuses presses while the dash is spent.
    if (engine::Button* button = dashButton.get()) button->interactable = canDash;
    if (IsGrounded() && !isDashing) {
        canDash = true;
        return;
    }
    if (!isDashing) return;
    canDash = false;
    dashingTime -= engine::Time::DeltaTime();
    if (dashingTime < 0) {
        // canDash was set to false just above, so this call takes the ending branch of Dash. With
        // 0.3 s left and frames of 0.25 s, the time goes to 0.05 and then -0.2, and the second
        // frame ends the dash.
        Dash(canDash);
        dashingTime = DASH_RELOAD_SECONDS;
    }
}

// A fall at -20 is cut to -15 with the horizontal speed kept; a speed within the limits is not
// written back.
void Player::VerticalCapStep(engine::Rigidbody& body) {
    const engine::Vec2 v = body.Velocity();
    const float capped = std::clamp(v.y, -MAX_FALL_SPEED, MAX_RISE_SPEED);
    if (capped != v.y) body.SetVelocity({v.x, capped});
}

void Player::FrictionStep(engine::BoxCollider& collider) {
    // Compared by address: the material changes hands only when it changes.
    const bool high = myState == State::Idle && IsGrounded();
    const engine::PhysicsMaterial* wanted = high ? highFrictMat.get() : nullptr;
    if (collider.SharedMaterial().get() != wanted) collider.SetSharedMaterial(high ? highFrictMat : nullptr);
}

bool Player::HasItsParts() const {
    // Present from start on (the scene check refuses a player without them); absent
    // before start, or if one is destroyed during play, the step is skipped.
    return myRigidbody && myAnimator && myBodyCollider;
}

// Casts a box downwards from the lower edge of the player. At height 2 with a y scale of 1, the
// origin lies at 1.5 and the box is 0.5 tall. The collider is used without a test, so callers must
// have checked it first, as Update and HasItsParts do.
bool Player::IsGrounded() const {
    const engine::GameObject& self = gameObject();
    const engine::Vec2 at = self.Position().xy();
    const float halfHeight = 0.5f * self.LocalScale().y;
    const engine::Vec2 origin{at.x, at.y - halfHeight};
    const engine::Vec2 size{myBodyCollider->GetBounds().size.x, halfHeight};
    return static_cast<bool>(
        engine::Physics::BoxCast(origin, size, 0, {0, -1}, GROUND_PROBE_DISTANCE, groundLayerMask));
}

void Player::SpawnDust(const engine::TemplateRef& dust) {
    if (dust) engine().Instantiate(*dust, gameObject().Position());
}

// The value is kept until the next event; MoveStep applies it when usingKeyboard is set and
// neither direction flag is held.
void Player::OnMove(const engine::InputContext& context) { moveInput = context.ReadVec2(); }

void Player::OnJump(const engine::InputContext&) {
    if (!isAlive || !HasItsParts() || (isDashing && canDashJump)) return;
    if (!IsGrounded() && !canJump) return;
    myRigidbody->SetVelocity({moveInput.x * moveSpeed, jumpSpeed});
    SpawnDust(dustTrail);
    if (AudioManager* audio = engine().FindObjectOfType<AudioManager>()) audio->PlayClip("JumpSound", false);
}

void Player::OnDash(const engine::InputContext&) {
    if (isAlive) Dash(true);
}

void Player::OnBack(const engine::InputContext&) { engine::Application::Quit(); }

void Player::MoveLeft(bool value) { isMovingLeft = value; }

void Player::MoveRight(bool value) { isMovingRight = value; }

// Acts on true alone, so the false that a released Button passes does nothing. The horizontal
// speed is carried into the jump.
void Player::Jump(bool value) {
    if (!value || !isAlive || !HasItsParts() || (isDashing && !canDashJump)) return;
    if (!IsGrounded() && !canJump) return;
    myRigidbody->SetVelocity({myRigidbody->Velocity().x, jumpSpeed});
    SpawnDust(dustTrail);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayClip("JumpSound", false);
}

// Starts a dash when one is available and value is true; any other call takes the ending branch.
// Dash(true) during a dash finds canDash false and so ends it early.
void Player::Dash(bool value) {
    if (!isAlive || !HasItsParts()) return;
    if (canDash && value) {
        if (AudioManager* audio = AudioManager::instance.get()) audio->PlayClip("Dash", false);
        const bool facingLeft = gameObject().LocalScale().x < 0;
        // Zero vertical speed and zero gravity keep the dash level, which is also what StateStep
        // tests before it reports Dashing.
        myRigidbody->SetVelocity({facingLeft ? -dashSpeed : dashSpeed, 0});
        myRigidbody->SetGravityScale(0);
        canDash = false;
        isDashing = true;
        return;
    }
    // Ends a running dash; velocity and the time left stay as they are.
    isDashing = false;
    myRigidbody->SetGravityScale(originalGravity);
}

void Player::Alive() { isAlive = true; }

void Player::CutsceneMode(bool value) {
    engine::Canvas* controls = controlCanvas.get();
    // Without a control canvas the cut-scene canvas is left alone too.
    if (!controls) return;
    controls->SetShown(!value);
    if (engine::Canvas* cutScene = cutSceneModeCanvas.get()) cutScene->SetShown(value);
}

void Player::PickedUpGem() { hasGem = true; }
