/*
 * Flies an aimed shot by treating the offset to the player, measured once in Start, as the
 * velocity to reach. IsFlyingTrue opens the gate, after which each FixedUpdate moves the velocity
 * a step closer to that value. Ground contact closes the gate and stops the body, and the object
 * stays until DestroyMe is called.
 */
#include "bosses/MossBossProjectile.h"

#include <charconv>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"

namespace {

// The shortest text that reads back as the same float ("3", "-0.5", "0.33333334").
std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminating null, hence the string built from a range. The shortest form
    // of a float fits well within 32 characters.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

}  // namespace

void MossBossProjectile::Describe(engine::TypeBuilder<MossBossProjectile>& t) {
    t.Field("speed", &MossBossProjectile::speed);
    t.Entry("MoveTowardsPlayer", &MossBossProjectile::MoveTowardsPlayer);
    t.Entry("IsFlyingTrue", &MossBossProjectile::IsFlyingTrue);
    t.Entry("DestroyMe", &MossBossProjectile::DestroyMe);
}

void MossBossProjectile::Start() {
    engine::GameObject& self = gameObject();
    if (auto* player = engine().FindObjectOfType<Player>())
        destination = player->gameObject().Position().xy() - self.Position().xy();
    engine::Debug::Log("The X coordinate: " + FloatText(destination.x) +
                       "\n and the y coodrinate: " + FloatText(destination.y));
    myRigidbody = self.GetComponent<engine::Rigidbody>();
    myAnimator = self.GetComponent<engine::Animator>();
}

void MossBossProjectile::FixedUpdate() {
    if (isFlying) MoveTowardsPlayer();
}

// With speed 0.5 and an offset of (3, 4), a body at rest gets (0.3, 0.4) after one step and the
// full velocity after ten. A more distant player therefore means a faster shot. Without a player
// the velocity stays as it is.
void MossBossProjectile::MoveTowardsPlayer() {
    auto* body = myRigidbody.get();
    if (!body || !engine().FindObjectOfType<Player>()) return;
    // A fixed change per physics step, not scaled by the step's length.
    body->SetVelocity(engine::MoveTowards(body->Velocity(), destination, speed));
}

void MossBossProjectile::IsFlyingTrue() { isFlying = true; }

void MossBossProjectile::DestroyMe() { engine().Destroy(gameObject()); }

void MossBossProjectile::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Ground")) return;
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDestroyed");
    // Left true, the next physics step would speed the stopped shot up again.
    isFlying = false;
    if (auto* body = myRigidbody.get()) body->SetVelocity({0, 0});
}
