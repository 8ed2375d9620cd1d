/*
 * Tests every frame for the player in a thin zone at the platform's top and hands the result to
 * the animator as a bool, so the flag drops again once the player leaves.
 */
#include "mechanics/DisappearingPlatform.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

void DisappearingPlatform::Describe(engine::TypeBuilder<DisappearingPlatform>& t) {
    t.Field("playerLayer", &DisappearingPlatform::playerLayer);
}

void DisappearingPlatform::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    myBoxCollider = gameObject().GetComponent<engine::BoxCollider>();
}

void DisappearingPlatform::Update() {
    if (auto* animator = myAnimator.get()) animator->SetBool("isCrumbling", IsPlayerOnMe());
}

bool DisappearingPlatform::IsPlayerOnMe() const {
    // Without a collider there is no width to test.
    const engine::BoxCollider* box = myBoxCollider.get();
    if (!box) return false;
    const engine::Vec3 p = gameObject().Position();
    const float scaleY = gameObject().LocalScale().y;
    // The cast box is centred half a scale unit above the position: at y 5 with scale 2 it is 1
    // high around y 6, then sweeps up by 0.1. Its width follows the collider.
    const engine::Vec2 origin{p.x, p.y + 0.5f * scaleY};
    const engine::Vec2 size{box->GetBounds().size.x, 0.5f * scaleY};
    return engine::Physics::BoxCast(origin, size, 0, {0, 1}, 0.1f, playerLayer).collider != nullptr;
}
