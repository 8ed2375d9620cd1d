/*
 * Drives the fight from Update in a fixed order: PhaseAction fires shots, StateAction applies the
 * current state's collider, animation and crank settings and runs its countdown, then EnumMachine
 * picks the next phase and state from lives and the counters. A state chosen by EnumMachine is
 * therefore acted on one frame later. Nothing runs until Activate or Intro sets isActive. Weapon
 * hits come in through OnTriggerExit, which changes lives and state and leaves the reaction to the
 * next Update. SecondPhase and Dying run as sequences beside this loop and steer it through the
 * shared flags and myState.
 */
#include "bosses/MossBoss.h"

#include "audio/AudioManager.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "enemies/AccidSpawner.h"
#include "mechanics/CrankColumn.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/timeline/TimelinePlayer.h"
#include "player/Player.h"

// Running values are bound next to the settings. Start overwrites the three timers, but a bound
// isActive, myState, myPhase or second-attack flag keeps its value into the first Update.
void MossBoss::Describe(engine::TypeBuilder<MossBoss>& t) {
    t.Field("lives", &MossBoss::lives);
    t.Field("vulnerableDuration", &MossBoss::vulnerableDuration);
    t.Field("timeBetweenAttacks", &MossBoss::timeBetweenAttacks);
    t.Field("projectile", &MossBoss::projectile);
    t.Field("projectileSecondPhaseLeft", &MossBoss::projectileSecondPhaseLeft);
    t.Field("projectileSecondPhaseRight", &MossBoss::projectileSecondPhaseRight);
    t.Field("shootingPlace", &MossBoss::shootingPlace);
    t.Field("numberOfAttacksFirstPhase", &MossBoss::numberOfAttacksFirstPhase);
    t.Field("accidSpawner", &MossBoss::accidSpawner);
    t.Field("introDuration", &MossBoss::introDuration);
    t.Field("crankColumn", &MossBoss::crankColumn);
    t.Field("endPortal", &MossBoss::endPortal);
    t.Field("isActive", &MossBoss::isActive);
    t.Field("timer", &MossBoss::timer);
    t.Field("timer2", &MossBoss::timer2);
    t.Field("timer3", &MossBoss::timer3);
    t.Field("isSecondAttackFinished", &MossBoss::isSecondAttackFinished);
    t.Field("isSecondAttackStarted", &MossBoss::isSecondAttackStarted);
    t.Field("myState", &MossBoss::myState);
    t.Field("myPhase", &MossBoss::myPhase);
    t.Entry("Activate", &MossBoss::Activate);
    t.Entry("Intro", &MossBoss::Intro);
    t.Entry("BossMusic", &MossBoss::BossMusic);
    t.Entry("IntroCameraShake", &MossBoss::IntroCameraShake);
    t.Entry("PlayThudSound", &MossBoss::PlayThudSound);
    t.Entry("EnableEndPortal", &MossBoss::EnableEndPortal);
    t.Entry("Hurt", &MossBoss::Hurt);
}

void MossBoss::Start() {
    engine::GameObject& self = gameObject();
    counterFirstAttacks = numberOfAttacksFirstPhase;
    if (auto* spawner = accidSpawner.get()) spawner->SetEnabled(false);
    myImpulse = self.GetComponent<engine::CameraShakeSource>();
    myTimeline = self.GetComponent<engine::TimelinePlayer>();
    myCollider = self.GetComponent<engine::BoxCollider>();
    // Update does nothing before activation, so StateAction cannot be relied on to switch the
    // collider off here.
    SetCollider(false);
    myAnimator = self.GetComponent<engine::Animator>();
    timer = timeBetweenAttacks;
    timer2 = vulnerableDuration;
    timer3 = introDuration;
}

void MossBoss::Update() {
    if (!isActive) return;
    StateMachine();
    EnumMachine();
    // Every frame from the killing hit on starts a further run.
    if (lives <= 0) StartSequence(Dying());
}

void MossBoss::Activate() {
    if (auto* audio = AudioManager::instance.get(); audio && !audio->IsMusicPlaying("BossTheme"))
        audio->PlayClip("BossTheme", true);
    myState = State::Intro;
    isActive = true;
    if (auto* timeline = myTimeline.get()) timeline->Play();
    StartSequence(ShakeCamera());
}

// Does only part of Activate's work: no timeline, no shake, and the clip is started without asking
// whether it already plays. Neither of them resets timer3, so the intro countdown goes on from
// where it stands.
void MossBoss::Intro() {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossTheme", true);
    isActive = true;
    myState = State::Intro;
}

void MossBoss::BossMusic(bool isMusicPlaying) {
    auto* audio = AudioManager::instance.get();
    if (!audio) return;
    if (isMusicPlaying)
        audio->PlayClip("BossTheme", true);
    else
        audio->StopClipWithoutFade("BossTheme");
}

void MossBoss::IntroCameraShake() { StartSequence(ShakeCamera()); }

void MossBoss::PlayThudSound() {
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("BossThud");
    ShakeOnce();
}

void MossBoss::EnableEndPortal() {
    if (auto* portal = endPortal.get()) portal->SetActive(true);
}

void MossBoss::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Weapon") || !canBeHurt) return;
    // Cleared at once, not just by the Hurt state in the next Update, so that a second weapon
    // leaving before then costs no further life.
    canBeHurt = false;
    Hurt();
}

// Takes a life without testing canBeHurt; that check belongs to OnTriggerExit, so a caller using
// the bound entry gets the hit in any state.
void MossBoss::Hurt() {
    ShakeOnce();
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossThud", false);
    myState = State::Hurt;
    // The hit cut the window short, so it is refilled for the next one. With a duration of 5 and a
    // hit after 2 seconds, the first window of phase 2 would otherwise last only 3.
    timer2 = vulnerableDuration;
    --lives;
}

void MossBoss::StateMachine() {
    PhaseAction();
    StateAction();
}

void MossBoss::PhaseAction() {
    switch (myPhase) {
        case AttackPhase::FirstPhase:
            // The wait between shots runs down only while attacking, and each shot refills it, so
            // a new volley also begins with a full wait. With 3 attacks and 2 seconds between
            // them, shots come at roughly 2, 4 and 6 seconds; the third leaves the counter at 0
            // and EnumMachine opens the vulnerable window in that same frame.
            if (myState == State::Attacking) timer -= engine::Time::DeltaTime();
            if (timer < 0 && counterFirstAttacks > 0 && canAttack) {
                ShootProjectile();
                timer = timeBetweenAttacks;
                --counterFirstAttacks;
            }
            break;
        case AttackPhase::SecondPhase:
            // isSecondAttackStarted keeps this from starting another run in each frame of the
            // nine-wave sequence.
            if (myState == State::Attacking && !isSecondAttackStarted && canAttack) StartSequence(SecondPhase());
            break;
        case AttackPhase::ThirdPhase: break;
    }
}

void MossBoss::StateAction() {
    const float dt = engine::Time::DeltaTime();
    switch (myState) {
        case State::Dormant:
            SetCollider(false);
            canAttack = false;
            SetAnimation(false, false);
            break;
        case State::Intro:
            SetCollider(false);
            canAttack = false;
            // Only the countdown happens here; EnumMachine ends the intro once timer3 reaches
            // zero.
            timer3 -= dt;
            SetAnimation(false, false);
            break;
        case State::Attacking:
            SetCollider(false);
            canAttack = true;
            SetAnimation(false, true);
            SetCrankColumn(false);
            break;
        case State::Vulnerable:
            SetCollider(true);
            canAttack = false;
            canBeHurt = true;
            timer2 -= dt;
            SetAnimation(true, false);
            SetCrankColumn(true);
            break;
        case State::Hurt:
            SetCollider(false);
            canAttack = false;
            canBeHurt = false;
            // After the first hit this state is acted on for a single frame, because EnumMachine
            // then moves on to Attacking, so the trigger is set once.
            if (auto* animator = myAnimator.get()) animator->SetTrigger("isHurt");
            SetAnimation(false, false);
            SetCrankColumn(false);
            break;
        case State::Dying:
            SetCollider(false);
            canAttack = false;
            break;
    }
}

// Phases are matched to exact values: 2 lives give the first, 1 gives the second. Vulnerable is
// entered nowhere else, so a boss set up with 3 or more lives would never open a window. At 0
// lives neither branch applies and Update starts Dying.
void MossBoss::EnumMachine() {
    if (lives == 1) {
        myPhase = AttackPhase::SecondPhase;
        if (isSecondAttackFinished) {
            canAttack = false;
            myState = State::Vulnerable;
            if (timer2 <= 0) {
                // PhaseAction runs before StateAction, so it must find canAttack already true in
                // the next frame to start a new run. If this were left to StateAction,
                // isSecondAttackFinished would still be set and this branch would go straight back
                // to Vulnerable without an attack.
                canAttack = true;
                myState = State::Attacking;
                timer2 = vulnerableDuration;
            }
        } else {
            myState = State::Attacking;
        }
    } else if (lives == 2) {
        myPhase = AttackPhase::FirstPhase;
        // Tested in every state, the intro included, so numberOfAttacksFirstPhase has to be above
        // zero or the intro is cut off by a vulnerable window.
        if (counterFirstAttacks <= 0) {
            myState = State::Vulnerable;
            if (timer2 <= 0) {
                myState = State::Attacking;
                counterFirstAttacks = numberOfAttacksFirstPhase;
                timer2 = vulnerableDuration;
            }
        }
    }
    if (timer3 <= 0) {
        myState = State::Attacking;
        // Refilled so that the test fails from the next frame on. This needs an introDuration
        // above zero; otherwise Attacking would be forced every frame and no window could last.
        timer3 = introDuration;
    }
}

void MossBoss::SetCollider(bool on) {
    if (auto* collider = myCollider.get()) collider->SetEnabled(on);
}

void MossBoss::SetAnimation(bool vulnerable, bool attacking) {
    auto* animator = myAnimator.get();
    if (!animator) return;
    animator->SetBool("isVulnerable", vulnerable);
    animator->SetBool("isAttacking", attacking);
}

void MossBoss::SetCrankColumn(bool active) {
    if (auto* column = crankColumn.get()) column->isActive = active;
}

void MossBoss::ShakeOnce() {
    if (auto* impulse = myImpulse.get()) impulse->GenerateImpulseAt(gameObject().Position());
}

void MossBoss::ShootProjectile() {
    if (auto* shot = projectile.get()) {
        const engine::GameObject* place = shootingPlace.get();
        engine().Instantiate(*shot, place ? place->Position() : gameObject().Position());
    }
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossShoot", false);
}

// Fires one left and one right shot from the same point. The wave number is an index into both
// lists, and kWaveOrder uses 0 to 2, each three times per run.
void MossBoss::SecondPhaseAttack(int wave) {
    const engine::GameObject* place = shootingPlace.get();
    const engine::Vec3 at = place ? place->Position() : gameObject().Position();
    const auto index = static_cast<std::size_t>(wave);
    // A list shorter than the wave numbers skips the missing shot.
    if (index < projectileSecondPhaseLeft.size() && projectileSecondPhaseLeft[index])
        engine().Instantiate(*projectileSecondPhaseLeft[index], at);
    if (index < projectileSecondPhaseRight.size() && projectileSecondPhaseRight[index])
        engine().Instantiate(*projectileSecondPhaseRight[index], at);
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossShoot", false);
}

engine::Sequence MossBoss::ShakeCamera() {
    for (float elapsed = 0; elapsed < kShakeSeconds;) {
        ShakeOnce();
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The shake also ends the player's cut-scene mode, so whoever starts it, Activate or the
    // IntroCameraShake signal, gives control back after kShakeSeconds.
    if (auto* player = engine().FindObjectOfType<Player>()) player->CutsceneMode(false);
}

engine::Sequence MossBoss::SecondPhase() {
    isSecondAttackFinished = false;
    isSecondAttackStarted = true;
    for (int wave : kWaveOrder) {
        SecondPhaseAttack(wave);
        // Real seconds, so a changed time scale does not stretch the gaps. The wait follows the
        // last wave too: waves go out at about 0 to 8 seconds and the window opens at about 9.
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
    // Without this, PhaseAction could find the boss attacking with no run under way and start the
    // next one before EnumMachine has opened the vulnerable window.
    canAttack = false;
    isSecondAttackFinished = true;
    isSecondAttackStarted = false;
}

engine::Sequence MossBoss::Dying() {
    myState = State::Dying;
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("BossTheme");
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDead");
    ShakeOnce();
    // The trigger and the spawner are dealt with a frame after the death animation is set off. The
    // portal is not opened here but by the separate EnableEndPortal entry.
    co_await engine::NextFrame();
    if (auto* trigger = engine().FindObjectOfType<BossTriggerSecondWorld>()) engine().Destroy(*trigger);
    if (auto* spawner = accidSpawner.get()) spawner->SetEnabled(false);
}
