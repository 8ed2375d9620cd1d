#pragma once
// The world-2 boss's phase-2 shot: launched at once diagonally upward to the side
// its speed's sign gives, then falling under gravity; the ground breaks it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

class MossBossSecondPhase : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<MossBossSecondPhase>& t);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void FlyWithPhysics();
    // Animation event at the end of the breaking animation.
    void DestroyMe();

    // Horizontal launch speed; negative launches to the left. The launch also rises at its size.
    float speed = 0;

private:
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::SpriteRenderer> mySprite;
};
