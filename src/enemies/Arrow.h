#pragma once
// The arrow: flies along the world x axis; armed once a "Ground" collider (the
// wall it is shot from) has left its trigger, it then stops at the first player
// or ground it meets and plays its hit, whose event removes it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class Arrow : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Arrow>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Event of the hit animation.
    void DestroyMe();

    bool IsDestroyed() const { return isDestroyed; }

private:
    void Move();

public:
    // Units per second along world x; negative flies toward -x.
    float speed = 0;

private:
    engine::Ref<engine::Animator> myAnimator;

public:
    bool canBeDestroyed = false;

private:
    bool isDestroyed = false;
};
