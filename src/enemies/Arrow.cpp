/*
 * Update moves the arrow until isDestroyed is set. Leaving a ground trigger sets canBeDestroyed,
 * and after that an entering player or ground collider starts the hit animation and stops the
 * movement; the object itself stays until DestroyMe runs.
 */
#include "enemies/Arrow.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

void Arrow::Describe(engine::TypeBuilder<Arrow>& t) {
    t.Field("speed", &Arrow::speed);
    t.Field("canBeDestroyed", &Arrow::canBeDestroyed);
    t.Entry("DestroyMe", &Arrow::DestroyMe);
}

void Arrow::Start() {
    // Overrides a value the scene may have set through the bound field, so the arrow starts
    // unarmed and the wall it overlaps at launch does not stop it.
    canBeDestroyed = false;
    myAnimator = gameObject().GetComponent<engine::Animator>();
}

void Arrow::Update() {
    if (!isDestroyed) Move();
}

void Arrow::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& toucher = other.gameObject();
    if (!canBeDestroyed || !(toucher.CompareTag("Player") || toucher.CompareTag("Ground"))) return;
    if (auto* animator = myAnimator.get()) animator->SetTrigger("hasHitWall");
    isDestroyed = true;
}

void Arrow::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Ground")) canBeDestroyed = true;
}

void Arrow::DestroyMe() { engine().Destroy(gameObject()); }

// World x, whatever the arrow's rotation or scale.
void Arrow::Move() {
    engine::GameObject& self = gameObject();
    self.SetPosition(self.Position() + engine::Vec3(speed * engine::Time::DeltaTime(), 0, 0));
}
