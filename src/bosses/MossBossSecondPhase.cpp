/*
 * Launches a lobbed shot from Start and leaves its arc to the physics body, with no steering per
 * frame. Ground contact freezes the shot and sets off the breaking animation; the object itself
 * goes only when DestroyMe is called.
 */
#include "bosses/MossBossSecondPhase.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"

void MossBossSecondPhase::Describe(engine::TypeBuilder<MossBossSecondPhase>& t) {
    t.Field("speed", &MossBossSecondPhase::speed);
    t.Entry("FlyWithPhysics", &MossBossSecondPhase::FlyWithPhysics);
    t.Entry("DestroyMe", &MossBossSecondPhase::DestroyMe);
}

void MossBossSecondPhase::Start() {
    engine::GameObject& self = gameObject();
    myRigidbody = self.GetComponent<engine::Rigidbody>();
    myAnimator = self.GetComponent<engine::Animator>();
    mySprite = self.GetComponent<engine::SpriteRenderer>();
    // Must come after the lookups, since it works through mySprite and myRigidbody.
    FlyWithPhysics();
}

void MossBossSecondPhase::FlyWithPhysics() {
    if (auto* sprite = mySprite.get()) sprite->SetShown(true);
    auto* body = myRigidbody.get();
    if (!body) return;
    body->SetGravityScale(1);
    // A speed of -6 gives (-6, 6): up and to the left at 45 degrees.
    body->SetVelocity({speed, std::fabs(speed)});
}

void MossBossSecondPhase::DestroyMe() { engine().Destroy(gameObject()); }

void MossBossSecondPhase::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Ground")) return;
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDestroyed");
    if (auto* body = myRigidbody.get()) {
        body->SetVelocity({0, 0});
        // With gravity left on, the stopped shot would start to fall again while it breaks.
        body->SetGravityScale(0);
    }
}
