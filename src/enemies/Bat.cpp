/*
 * Update switches between two modes on isAttacking: chasing the player through Fly, or returning
 * to startPosition, which Start records. A player found below while dashing turns the chase on,
 * and it stays on after the dash ends, until CheckForWall finds ground beneath. Both modes move at
 * speed and turn the sprite through Face.
 */
#include "enemies/Bat.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"

namespace {

constexpr float kHearingCastDistance = 0.1f;
constexpr float kGroundDistance = 0.5f;

}  // namespace

void Bat::Describe(engine::TypeBuilder<Bat>& t) {
    t.Field("hearingRange", &Bat::hearingRange);
    t.Field("playerLayer", &Bat::playerLayer);
    t.Field("groundLayer", &Bat::groundLayer);
    t.Field("speed", &Bat::speed);
    t.Field("startPosition", &Bat::startPosition);
}

void Bat::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    startPosition = gameObject().Position().xy();
}

void Bat::Update() {
    if (CheckForPlayer() && CheckForPlayerDash()) isAttacking = true;
    if (isAttacking) {
        // Clearing the flag does not skip this frame's Fly; the way home begins at the next
        // Update, unless a dash below sets the flag again.
        if (CheckForWall()) isAttacking = false;
        Fly();
        return;
    }
    engine::GameObject& self = gameObject();
    const engine::Vec2 at = engine::MoveTowards(self.Position().xy(), startPosition, speed * engine::Time::DeltaTime());
    self.SetPosition({at.x, at.y, 0});
    // At home the difference is 0, so the resting bat faces +x.
    Face(startPosition.x - at.x >= 0 ? 1.0f : -1.0f);
    if (engine::Approximately(self.Position(), startPosition))
        if (auto* animator = myAnimator.get()) animator->SetTrigger("notFlying");
}

// The space below the bat: a quarter of the range to either side, from a quarter
// to three quarters of it down.
bool Bat::CheckForPlayer() const {
    // With hearingRange 4 the box is 2 by 2, centred 2 below the bat: it covers 1 to 3 down and 1
    // to either side, and the cast adds 0.1 downward.
    const engine::Vec2 at = gameObject().Position().xy();
    const float side = hearingRange / 2;
    return static_cast<bool>(engine::Physics::BoxCast({at.x, at.y - hearingRange / 2}, {side, side}, 0, {0, -1},
                                                      kHearingCastDistance, playerLayer));
}

bool Bat::CheckForPlayerDash() const {
    const Player* player = engine().FindObjectOfType<Player>();
    return player && player->isDashing;
}

bool Bat::CheckForWall() const {
    return static_cast<bool>(
        engine::Physics::Raycast(gameObject().Position().xy(), {0, -1}, kGroundDistance, groundLayer));
}

void Bat::Fly() {
    const Player* player = engine().FindObjectOfType<Player>();
    // Without a player the bat keeps its place, and the attack flag is left as it is.
    if (!player) return;
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isFlying");
    engine::GameObject& self = gameObject();
    const engine::Vec2 target = player->gameObject().Position().xy();
    const engine::Vec2 at = engine::MoveTowards(self.Position().xy(), target, speed * engine::Time::DeltaTime());
    self.SetPosition({at.x, at.y, 0});
    Face(target.x - at.x >= 0 ? 1.0f : -1.0f);
}

void Bat::Face(float side) {
    const engine::Vec3 scale = gameObject().LocalScale();
    gameObject().SetLocalScale({side, scale.y, scale.z});
}
