#pragma once
// World 3's boss: a winged creature that, after an intro, idles, sweeps between two
// points with its feathers flying and its body collider on, and screams volleys of
// scream waves at the player. A wave that meets a "Weapon" costs it a life
// (RocksFalling); at no lives left it sinks, plays the ending timeline and leaves.
#include <array>
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Animator;
class BoxCollider;
class CameraShakeSource;
class GameObject;
class ParticleEffect;
class TimelinePlayer;
}  // namespace engine

class Player;

class WorldThreeBoss : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        Dormant = 0,
        Intro = 1,
        ScreamWave = 2,
        FeatherAttack = 3,
        Idle = 4,
        Hurt = 5,
        Dying = 6
    };
    friend constexpr std::array<const char*, 7> EnumNames(State) {
        return {"Dormant", "Intro", "ScreamWave", "FeatherAttack", "Idle", "Hurt", "Dying"};
    }

    static constexpr float kFacingDistance = 5.0f;
    static constexpr float kSweepSpeed = 10.0f;
    static constexpr float kReturnJump = 3.0f;
    static constexpr float kSinkSpeed = 8.0f;
    static constexpr float kSinkDepth = -10.0f;
    static constexpr float kRemovalDelay = 2.0f;
    static constexpr float kShakeSeconds = 3.0f;

    static void Describe(engine::TypeBuilder<WorldThreeBoss>& t);

    void Start() override;
    void Update() override;

    void Activate();
    void RocksFalling();
    // Timeline signals of the intro and events of the boss's animation.
    void Intro();
    void BossMusic(bool isMusicPlaying);
    void IntroCameraShake();
    void GoToIdlePhase();
    void ScreamSound();
    void ShootFeathers(int value);
    void Dying();

    State MyState() const { return myState; }
    bool IsMovingLeft() const { return isMovingLeft; }

private:
    void StateMachine();
    void SetAnimation(bool hurt, bool attacking, bool idle, bool feathers);
    void FeatherAttack();
    void ScreamWave();
    void ShootProjectile();
    void ShakeOnce();
    engine::Sequence ShakeCamera();
    engine::Sequence DyingSequence();

public:
    std::int32_t lives = 0;

private:
    float startingXPosition = 0;

public:
    float timeBetweenAttacks = 0;
    engine::TemplateRef projectile;
    engine::Ref<engine::GameObject> shootingPlace;
    std::int32_t numberOfAttacksScreamWave = 0;
    float secondAttackDuration = 0;
    engine::Ref<engine::GameObject> secondPhaseTransformOne;
    engine::Ref<engine::GameObject> secondPhaseTransformTwo;

private:
    engine::Vec2 secondPhasePositionOne{};
    engine::Vec2 secondPhasePositionTwo{};

public:
    engine::Ref<engine::ParticleEffect> featherAttack;

private:
    engine::Ref<engine::BoxCollider> featherAttackCollider;
    bool isMovingLeft = false;

public:
    float introDuration = 0;
    float idleDuration = 0;
    engine::Ref<engine::ParticleEffect> fallingRocks;
    engine::Ref<engine::TimelinePlayer> endingScene;
    bool isActive = false;

private:
    engine::Ref<engine::CameraShakeSource> myImpulse;
    engine::Ref<engine::TimelinePlayer> myTimeline;
    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<Player> player;

public:
    float timer = 0;
    float timer3 = 0;
    std::int32_t counterFirstAttacks = 0;

private:
    State myState = State::Dormant;
};
