#pragma once
// The world-2 boss's phase-1 shot: takes aim once, when it starts, at the offset to
// the player; once its animation releases it, it steers its velocity toward that
// offset every physics step. The ground breaks it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

class MossBossProjectile : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<MossBossProjectile>& t);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void MoveTowardsPlayer();
    // Animation events of the shot.
    void IsFlyingTrue();
    void DestroyMe();

    engine::Vec2 Destination() const { return destination; }
    bool IsFlying() const { return isFlying; }

private:
    engine::Vec2 destination{};
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Animator> myAnimator;

public:
    // Largest change of velocity per physics step, in units per second.
    float speed = 0;

private:
    bool isFlying = false;
};
