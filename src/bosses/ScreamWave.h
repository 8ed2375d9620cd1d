#pragma once
// The world-3 boss's projectile: aims once, at its start, at the offset to the
// player and steers its velocity toward that offset; only a "Weapon" stops it,
// which also hurts the boss.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class ScreamWave : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ScreamWave>& t);

    // The signed angle in degrees from p to d, 0 when either is (nearly) zero.
    static float TurnAngle(engine::Vec2 p, engine::Vec2 d);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void MoveTowardsPlayer();
    void DestroyMe();
    // Animation event of the template.
    void IsFlyingTrue();

    engine::Vec2 Destination() const { return destination; }
    bool IsFlying() const { return isFlying; }

private:
    engine::Vec2 destination{};
    engine::Ref<engine::Rigidbody> myRigidbody;

public:
    float speed = 0;

private:
    bool isFlying = true;
};
