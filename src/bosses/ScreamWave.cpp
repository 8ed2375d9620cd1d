/*
 * Steers a wave toward the offset to the player measured in Start, changing its velocity a little
 * in each Update. It flies from the first frame, as isFlying begins true. A weapon ends it and
 * passes the hit on to WorldThreeBoss through RocksFalling, which takes the life.
 */
#include "bosses/ScreamWave.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "bosses/WorldThreeBoss.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"

void ScreamWave::Describe(engine::TypeBuilder<ScreamWave>& t) {
    t.Field("speed", &ScreamWave::speed);
    t.Entry("MoveTowardsPlayer", &ScreamWave::MoveTowardsPlayer);
    t.Entry("DestroyMe", &ScreamWave::DestroyMe);
    t.Entry("IsFlyingTrue", &ScreamWave::IsFlyingTrue);
}

float ScreamWave::TurnAngle(engine::Vec2 p, engine::Vec2 d) {
    const float pp = p.x * p.x + p.y * p.y;
    const float dd = d.x * d.x + d.y * d.y;
    // Keeps a zero-length vector out of the division below.
    if (pp * dd < 1e-30f) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp((p.x * d.x + p.y * d.y) / std::sqrt(pp * dd), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    // The cross product's sign gives the side: from (1, 0) to (0, 1) is 90, to (0, -1) is -90.
    // Exactly opposite vectors give 180.
    return p.x * d.y - p.y * d.x < 0 ? -angle : angle;
}

void ScreamWave::Start() {
    engine::GameObject& self = gameObject();
    const engine::Vec2 own = self.Position().xy();
    if (auto* player = engine().FindObjectOfType<Player>()) destination = player->gameObject().Position().xy() - own;
    // The turn is measured from the spawn position taken as a vector from the origin.
    self.SetRotation(TurnAngle(own, destination));
    myRigidbody = self.GetComponent<engine::Rigidbody>();
}

void ScreamWave::Update() {
    if (isFlying) MoveTowardsPlayer();
}

void ScreamWave::MoveTowardsPlayer() {
    auto* body = myRigidbody.get();
    if (!body || !engine().FindObjectOfType<Player>()) return;
    // Scaled by frame time, so speed is an acceleration in units per second squared.
    body->SetVelocity(engine::MoveTowards(body->Velocity(), destination, speed * engine::Time::DeltaTime()));
}

void ScreamWave::DestroyMe() { engine().Destroy(gameObject()); }

void ScreamWave::IsFlyingTrue() { isFlying = true; }

void ScreamWave::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& weapon = other.gameObject();
    if (!weapon.CompareTag("Weapon")) return;
    // The lines below still use this object's members, so they depend on Destroy not freeing it on
    // the spot.
    DestroyMe();
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("EnemyDead", false);
    isFlying = false;
    if (auto* body = myRigidbody.get()) body->SetVelocity({0, 0});
    if (auto* boss = engine().FindObjectOfType<WorldThreeBoss>()) boss->RocksFalling();
    if (auto* animator = weapon.GetComponent<engine::Animator>()) animator->SetTrigger("isDestroyed");
}
