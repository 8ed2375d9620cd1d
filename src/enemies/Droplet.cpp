/*
 * Start caches the animator and body; a ground contact halts the body and starts the splash, and
 * the object stays until DestroyMe is called.
 */
#include "enemies/Droplet.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Droplet::Describe(engine::TypeBuilder<Droplet>& t) { t.Entry("DestroyMe", &Droplet::DestroyMe); }

void Droplet::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    myRigidbody = gameObject().GetComponent<engine::Rigidbody>();
}

void Droplet::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Ground")) return;
    if (auto* body = myRigidbody.get()) {
        // Both calls are needed: zero gravity alone would leave the fall speed, and zero velocity
        // alone would let gravity build it up again.
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    if (auto* animator = myAnimator.get()) animator->SetTrigger("groundHit");
}

void Droplet::DestroyMe() { engine().Destroy(gameObject()); }
