#pragma once
// World 1's boss: a charging machine. Once its fight is active it waits, charges
// horizontally past the player, waits again, and so on; every "Hazard" that enters
// its trigger costs it a life, and a hit that leaves its lives below zero plays the
// dying sequence, which removes the world-1 trigger's behaviour and shows the end portal.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class BoxCollider;
class CameraShakeSource;
class Collider;
class GameObject;
class Rigidbody;
class Text;
}  // namespace engine

class Player;

class ContraptionBoss : public engine::Behaviour {
public:
    static constexpr float kChargeSpeed = 7.0f;
    static constexpr float kArrivalDistance = 1.0f;

    static void Describe(engine::TypeBuilder<ContraptionBoss>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The world-1 trigger's skip button and its later entries.
    void Activate();
    void ShakeCamera();

    bool IsCharging() const { return isCharging; }
    engine::Vec2 ChargeDestination() const { return chargeDestination; }
    float Timer() const { return timer; }

private:
    void ChargePlayer();
    void ChargerCountDown();
    void PlayParticle();
    engine::Sequence Dying();

    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<Player> playerToAttack;
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::BoxCollider> myCollider;
    bool isCharging = false;

public:
    bool isActive = false;

private:
    engine::Vec2 chargeDestination{};
    float direction = 0;
    float timer = 0;

public:
    std::int32_t lives = 0;
    float dyingTimer = 5;
    float overChargeDistance = 0;
    float chargeTimer = 0;
    engine::Ref<engine::GameObject> dustTrailRight;
    engine::Ref<engine::GameObject> dustTrailLeft;
    engine::Ref<engine::GameObject> endPortal;
    engine::Ref<engine::Text> bossText;

private:
    engine::Ref<engine::CameraShakeSource> myImpulse;
};
