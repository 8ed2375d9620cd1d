#pragma once
// World 2's boss. Inert until activated; then a per-frame state machine: an intro,
// phase 1 (volleys of aimed shots, each followed by a vulnerable window in which
// the arena's crank column is on), a weapon hit, phase 2 (runs of nine waves of
// paired lobbed shots, each followed by a vulnerable window), and a second hit
// that kills it. The weapon is any collider tagged "Weapon" leaving its trigger.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Animator;
class BoxCollider;
class CameraShakeSource;
class Collider;
class GameObject;
class TimelinePlayer;
}  // namespace engine

class AccidSpawner;
class CrankColumn;

class MossBoss : public engine::Behaviour {
public:
    enum class State : std::int32_t { Dormant = 0, Intro = 1, Attacking = 2, Vulnerable = 3, Hurt = 4, Dying = 5 };
    friend constexpr std::array<const char*, 6> EnumNames(State) {
        return {"Dormant", "Intro", "Attacking", "Vulnerable", "Hurt", "Dying"};
    }
    enum class AttackPhase : std::int32_t { FirstPhase = 0, SecondPhase = 1, ThirdPhase = 2 };
    friend constexpr std::array<const char*, 3> EnumNames(AttackPhase) {
        return {"FirstPhase", "SecondPhase", "ThirdPhase"};
    }

    static constexpr float kShakeSeconds = 3.0f;
    // Wave numbers of one run of phase 2, in order.
    static constexpr int kWaveOrder[] = {0, 1, 2, 2, 1, 0, 0, 1, 2};

    static void Describe(engine::TypeBuilder<MossBoss>& t);

    void Start() override;
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;

    void Activate();
    // Timeline signals of the intro and events of the boss's animations.
    void Intro();
    void BossMusic(bool isMusicPlaying);
    void IntroCameraShake();
    void PlayThudSound();
    void EnableEndPortal();
    void Hurt();

    State MyState() const { return myState; }
    AttackPhase MyPhase() const { return myPhase; }
    bool CanAttack() const { return canAttack; }
    bool CanBeHurt() const { return canBeHurt; }
    int CounterFirstAttacks() const { return counterFirstAttacks; }

private:
    void StateMachine();
    void PhaseAction();
    void StateAction();
    void EnumMachine();
    void SetCollider(bool on);
    void SetAnimation(bool vulnerable, bool attacking);
    void SetCrankColumn(bool active);
    void ShakeOnce();
    void ShootProjectile();
    void SecondPhaseAttack(int wave);
    engine::Sequence ShakeCamera();
    engine::Sequence SecondPhase();
    engine::Sequence Dying();

public:
    std::int32_t lives = 0;
    float vulnerableDuration = 0;
    float timeBetweenAttacks = 0;
    engine::TemplateRef projectile;
    std::vector<engine::TemplateRef> projectileSecondPhaseLeft;
    std::vector<engine::TemplateRef> projectileSecondPhaseRight;
    engine::Ref<engine::GameObject> shootingPlace;
    std::int32_t numberOfAttacksFirstPhase = 0;
    engine::Ref<AccidSpawner> accidSpawner;
    float introDuration = 0;
    engine::Ref<CrankColumn> crankColumn;
    engine::Ref<engine::GameObject> endPortal;
    bool isActive = false;

private:
    bool canAttack = false;
    bool canBeHurt = false;
    engine::Ref<engine::CameraShakeSource> myImpulse;
    engine::Ref<engine::TimelinePlayer> myTimeline;
    engine::Ref<engine::BoxCollider> myCollider;
    engine::Ref<engine::Animator> myAnimator;

public:
    float timer = 0;
    float timer2 = 0;
    float timer3 = 0;

private:
    std::int32_t counterFirstAttacks = 0;

public:
    bool isSecondAttackFinished = false;
    bool isSecondAttackStarted = false;

private:
    State myState = State::Dormant;
    AttackPhase myPhase = AttackPhase::FirstPhase;
};
