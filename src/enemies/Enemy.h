#pragma once
// The walker: patrols left and right, turns at every "Ground" contact, and can be stomped.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class BoxCollider;
class Collider;
class Rigidbody;
}  // namespace engine

// Aligned to a line: its frame reads the first two, whatever the allocator gives.
class alignas(64) Enemy : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Enemy>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    float GetBounceSpeed() const { return bounceSpeed; }
    // A stomp: death animation and sound, box collider off. The patrol goes on.
    void Die();

private:
    void Turnaround();
    void Move();

    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::BoxCollider> myCollider;
    engine::Ref<engine::Animator> myAnimator;

public:
    // Its sign is the walking direction.
    float moveSpeed = 0;
    bool movingEnemy = false;
    float bounceSpeed = 0;
};
