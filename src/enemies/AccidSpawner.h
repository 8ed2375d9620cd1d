#pragma once
// The water spout's pool: counts down, plays its prepare animation (whose event
// calls Shoot), holds while its jet is up, and reopens the countdown when a jet
// falls back into its trigger. The world-2 boss switches it off.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class Accid;

class AccidSpawner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<AccidSpawner>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Event of the prepare animation.
    void Shoot();

    // Seconds of countdown reloaded after each prepare.
    float shootingInterval = 0;
    // Seconds before the end of the countdown at which the prepare animation starts.
    static constexpr float PREPARE_TIME = 1.0f;
    float timer = 0;
    // A shot is under way: the countdown is held.
    bool hasShot = false;
    engine::Ref<Accid> waterShootup;

private:
    engine::Ref<engine::Animator> myAnimator;
};
