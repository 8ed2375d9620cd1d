#pragma once
// The droplet: falls under its body's gravity and splashes where it meets
// "Ground"; the splash animation's event removes it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

class Droplet : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Droplet>& t);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Event of the splash animation.
    void DestroyMe();

private:
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::Rigidbody> myRigidbody;
};
