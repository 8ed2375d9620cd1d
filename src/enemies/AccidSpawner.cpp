/*
 * Update runs a countdown gated by hasShot: the prepare step sets the flag and reloads the timer,
 * the animation then launches the jet through Shoot, and a jet entering the trigger clears the
 * flag so that counting resumes.
 */
#include "enemies/AccidSpawner.h"

#include "enemies/Accid.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

void AccidSpawner::Describe(engine::TypeBuilder<AccidSpawner>& t) {
    t.Field("shootingInterval", &AccidSpawner::shootingInterval);
    t.Field("timer", &AccidSpawner::timer);
    t.Field("hasShot", &AccidSpawner::hasShot);
    t.Entry("Shoot", &AccidSpawner::Shoot);
}

void AccidSpawner::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    waterShootup = gameObject().GetComponentInChildren<Accid>();
    timer = shootingInterval;
}

void AccidSpawner::Update() {
    // With an interval of 3, this fires once timer drops below 1, after just over 2 seconds. It
    // does not look at hasShot, so without the reload below it would fire again each frame.
    if (timer - PREPARE_TIME < 0) {
        if (auto* animator = myAnimator.get()) animator->SetTrigger("isPreparing");
        hasShot = true;
        timer = shootingInterval;
    } else if (!hasShot) {
        timer -= engine::Time::DeltaTime();
    }
}

// Any jet, not only this pool's own.
void AccidSpawner::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<Accid>()) return;
    hasShot = false;
    if (auto* animator = myAnimator.get()) animator->SetTrigger("hitWater");
}

void AccidSpawner::Shoot() {
    if (auto* jet = waterShootup.get()) jet->ShootUp();
    hasShot = true;
}
