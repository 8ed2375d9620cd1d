#pragma once
// The bird: rests until anything touches it, then flies off up and away, for
// good, in a direction drawn when it started. Faces +x at scale +1.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class Bird : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Bird>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsFlying() const { return isFlying; }

private:
    void FlyAway();

    engine::Ref<engine::Animator> myAnimator;
    bool isFlying = false;

public:
    // Flight velocity, units per second; drawn at start over any scene value.
    engine::Vec2 flyDirection{};
};
