/*
 * Runs the boss as a state machine stepped once per Update: after the intro it loops through idle,
 * a sweeping feather attack and a volley of scream waves. One timer serves all three, so each
 * transition must load it with the next state's duration. Hits arrive through RocksFalling, called
 * by a destroyed wave, and put the boss in Hurt until GoToIdlePhase is called. Once lives reach
 * zero, Update forces Dying after each step, which overrides whatever state was chosen.
 */
#include "bosses/WorldThreeBoss.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/timeline/TimelinePlayer.h"
#include "player/Player.h"

void WorldThreeBoss::Describe(engine::TypeBuilder<WorldThreeBoss>& t) {
    t.Field("lives", &WorldThreeBoss::lives);
    t.Field("timeBetweenAttacks", &WorldThreeBoss::timeBetweenAttacks);
    t.Field("projectile", &WorldThreeBoss::projectile);
    t.Field("shootingPlace", &WorldThreeBoss::shootingPlace);
    t.Field("numberOfAttacksScreamWave", &WorldThreeBoss::numberOfAttacksScreamWave);
    t.Field("secondAttackDuration", &WorldThreeBoss::secondAttackDuration);
    t.Field("secondPhaseTransformOne", &WorldThreeBoss::secondPhaseTransformOne);
    t.Field("secondPhaseTransformTwo", &WorldThreeBoss::secondPhaseTransformTwo);
    t.Field("featherAttack", &WorldThreeBoss::featherAttack);
    t.Field("introDuration", &WorldThreeBoss::introDuration);
    t.Field("idleDuration", &WorldThreeBoss::idleDuration);
    t.Field("fallingRocks", &WorldThreeBoss::fallingRocks);
    t.Field("endingScene", &WorldThreeBoss::endingScene);
    t.Field("isActive", &WorldThreeBoss::isActive);
    t.Field("timer", &WorldThreeBoss::timer);
    t.Field("timer3", &WorldThreeBoss::timer3);
    t.Field("counterFirstAttacks", &WorldThreeBoss::counterFirstAttacks);
    t.Field("myState", &WorldThreeBoss::myState);
    t.Entry("Activate", &WorldThreeBoss::Activate);
    t.Entry("RocksFalling", &WorldThreeBoss::RocksFalling);
    t.Entry("Intro", &WorldThreeBoss::Intro);
    t.Entry("BossMusic", &WorldThreeBoss::BossMusic);
    t.Entry("IntroCameraShake", &WorldThreeBoss::IntroCameraShake);
    t.Entry("GoToIdlePhase", &WorldThreeBoss::GoToIdlePhase);
    t.Entry("ScreamSound", &WorldThreeBoss::ScreamSound);
    t.Entry("ShootFeathers", &WorldThreeBoss::ShootFeathers);
    t.Entry("Dying", &WorldThreeBoss::Dying);
}

void WorldThreeBoss::Start() {
    engine::GameObject& self = gameObject();
    // Stops effect and sound before the fight. It needs only the bound featherAttack, so it may
    // run ahead of the lookups.
    ShootFeathers(0);
    startingXPosition = self.Position().x;
    myImpulse = self.GetComponent<engine::CameraShakeSource>();
    myTimeline = self.GetComponent<engine::TimelinePlayer>();
    featherAttackCollider = self.GetComponent<engine::BoxCollider>();
    if (auto* collider = featherAttackCollider.get()) collider->SetEnabled(false);
    myAnimator = self.GetComponent<engine::Animator>();
    // The two end points are copied once, so moving these objects later does not shift the sweep.
    if (auto* one = secondPhaseTransformOne.get()) secondPhasePositionOne = one->Position().xy();
    if (auto* two = secondPhaseTransformTwo.get()) secondPhasePositionTwo = two->Position().xy();
    timer = idleDuration;
    timer3 = introDuration;
    player = engine().FindObjectOfType<Player>();
}

void WorldThreeBoss::Update() {
    if (!isActive) return;
    StateMachine();
    if (lives <= 0) {
        // Set after StateMachine has run, so the Dying case is first acted on in the following
        // frame.
        myState = State::Dying;
        if (auto* ending = endingScene.get()) ending->Play();
    }
    // FeatherAttack sets the scale from its direction of travel; facing the player here would
    // overwrite that.
    if (myState == State::FeatherAttack) return;
    engine::GameObject& self = gameObject();
    if (auto* p = player.get()) {
        const float dx = p->gameObject().Position().x - self.Position().x;
        // Within kFacingDistance the old facing is kept, so the boss does not flip back and forth
        // with the player directly above or below. A player further to the left gives an x scale
        // of -1.
        if (std::fabs(dx) > kFacingDistance) self.SetLocalScale({dx < 0 ? -1.0f : 1.0f, self.LocalScale().y, 0});
    }
}

// Sets myState and isActive together, as Intro does. With the state still Dormant, the next
// StateMachine step would clear isActive again.
void WorldThreeBoss::Activate() {
    if (auto* audio = AudioManager::instance.get(); audio && !audio->IsMusicPlaying("BossTheme"))
        audio->PlayClip("BossTheme", true);
    myState = State::Intro;
    isActive = true;
    if (auto* timeline = myTimeline.get()) timeline->Play();
    StartSequence(ShakeCamera());
}

// Takes a life in whatever state the boss is. The volley count is cleared so that the next scream
// attack starts from its first shot.
void WorldThreeBoss::RocksFalling() {
    StartSequence(ShakeCamera());
    if (auto* rocks = fallingRocks.get()) rocks->Play();
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossThud", false);
    --lives;
    counterFirstAttacks = 0;
    myState = State::Hurt;
}

void WorldThreeBoss::Intro() {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossTheme", true);
    myState = State::Intro;
    isActive = true;
}

void WorldThreeBoss::BossMusic(bool isMusicPlaying) {
    auto* audio = AudioManager::instance.get();
    if (!audio) return;
    if (isMusicPlaying)
        audio->PlayClip("BossTheme", true);
    else
        audio->StopClipWithoutFade("BossTheme");
}

void WorldThreeBoss::IntroCameraShake() { StartSequence(ShakeCamera()); }

// The way out of Hurt in a running fight, since StateMachine has no transition from it. The Hurt
// case has kept timer at idleDuration, so a full idle wait follows.
void WorldThreeBoss::GoToIdlePhase() { myState = State::Idle; }

void WorldThreeBoss::ScreamSound() {
    engine::Debug::Log("Scream sound called");
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("ScreamWave", false);
    ShakeOnce();
}

// Only 1 starts the feathers and their sound; any other value stops both.
void WorldThreeBoss::ShootFeathers(int value) {
    auto* feathers = featherAttack.get();
    auto* audio = AudioManager::instance.get();
    if (value == 1) {
        if (feathers) feathers->Play();
        if (audio) audio->PlayClip("FlapWing", true);
    } else {
        if (feathers) feathers->Stop();
        if (audio) audio->StopClipWithoutFade("FlapWing");
    }
}

void WorldThreeBoss::StateMachine() {
    const float dt = engine::Time::DeltaTime();
    switch (myState) {
        case State::Dormant: isActive = false; break;
        case State::Intro:
            // Repeated each frame of the intro, so the player can move even if something else
            // turns the mode on meanwhile.
            if (auto* p = player.get()) p->CutsceneMode(false);
            timer3 -= dt;
            if (timer3 <= 0) {
                myState = State::Idle;
                timer = idleDuration;
                // Refilled so that a later Activate or Intro gets a full countdown.
                timer3 = introDuration;
            }
            break;
        case State::ScreamWave:
            // Ends the collider use begun in FeatherAttack; the feathers themselves are stopped in
            // ScreamWave.
            if (auto* collider = featherAttackCollider.get()) collider->SetEnabled(false);
            SetAnimation(false, true, false, false);
            ScreamWave();
            break;
        case State::FeatherAttack:
            SetAnimation(false, false, false, true);
            FeatherAttack();
            break;
        case State::Idle:
            timer -= dt;
            if (timer <= 0) {
                myState = State::FeatherAttack;
                // FeatherAttack counts this same timer down, so it is loaded here with the length
                // of the whole sweep phase. The idle flags are still set this frame and the
                // feather ones in the next.
                timer = secondAttackDuration;
            }
            SetAnimation(false, false, true, false);
            break;
        case State::Hurt:
            SetAnimation(true, false, false, false);
            timer = idleDuration;
            break;
        case State::Dying: Dying(); break;
    }
}

// Writes all four flags on each call, so a state cannot leave the flag of the one before it
// switched on.
void WorldThreeBoss::SetAnimation(bool hurt, bool attacking, bool idle, bool feathers) {
    auto* animator = myAnimator.get();
    if (!animator) return;
    animator->SetBool("isHurt", hurt);
    animator->SetBool("isAttacking", attacking);
    animator->SetBool("isIdle", idle);
    animator->SetBool("featherAttack", feathers);
}

// Sweeps between the two end points while the timer lasts, then hands over to the scream attack.
// Position one is the target when moving left, position two when moving right.
void WorldThreeBoss::FeatherAttack() {
    engine::GameObject& self = gameObject();
    timer -= engine::Time::DeltaTime();
    const engine::Vec3 here = self.Position();
    if (timer > 0) {
        // The exact comparison relies on MoveTowards landing on the end point itself when it is
        // within one step, not just close to it.
        if (here.x == secondPhasePositionOne.x) {
            isMovingLeft = false;
        } else if (here.x == secondPhasePositionTwo.x) {
            isMovingLeft = true;
            // Collider and feathers come on at position two, so the boss travels without either
            // until it first gets there. After that they stay on for the rest of the sweep.
            if (auto* collider = featherAttackCollider.get()) collider->SetEnabled(true);
            ShootFeathers(1);
        }
        self.SetLocalScale({isMovingLeft ? -1.0f : 1.0f, 1, 0});
        const engine::Vec2 target = isMovingLeft ? secondPhasePositionOne : secondPhasePositionTwo;
        self.SetPosition(engine::MoveTowards(here.xy(), target, kSweepSpeed * engine::Time::DeltaTime()));
        return;
    }
    myState = State::ScreamWave;
    // One step of at most kReturnJump back toward the starting x, not scaled by frame time; y is
    // kept.
    self.SetPosition(engine::MoveTowards(here.xy(), {startingXPosition, here.y}, kReturnJump));
    // Makes the first scream wait a full interval too.
    timer = timeBetweenAttacks;
}

void WorldThreeBoss::ScreamWave() {
    ShootFeathers(0);
    timer -= engine::Time::DeltaTime();
    // The end of the volley is tested only in frames without a shot. With 2 attacks 3 seconds
    // apart, shots come at about 3 and 6 seconds, and the frame after the second goes to Idle.
    // timeBetweenAttacks must be above zero, or each frame would shoot and the volley would not
    // end.
    if (timer <= 0) {
        ShootProjectile();
        timer = timeBetweenAttacks;
        ++counterFirstAttacks;
    } else if (counterFirstAttacks >= numberOfAttacksScreamWave) {
        timer = idleDuration;
        counterFirstAttacks = 0;
        myState = State::Idle;
    }
}

void WorldThreeBoss::ShootProjectile() {
    if (auto* shot = projectile.get()) {
        const engine::GameObject* place = shootingPlace.get();
        engine().Instantiate(*shot, place ? place->Position() : gameObject().Position());
    }
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("ScreamWave", false);
}

void WorldThreeBoss::Dying() {
    engine::GameObject& self = gameObject();
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDead");
    const engine::Vec3 here = self.Position();
    // Sinks straight down, x unchanged, by a step scaled to the frame time, and stops at
    // kSinkDepth.
    self.SetPosition(engine::MoveTowards(here.xy(), {here.x, kSinkDepth}, kSinkSpeed * engine::Time::DeltaTime()));
    StartSequence(DyingSequence());
}

void WorldThreeBoss::ShakeOnce() {
    if (auto* impulse = myImpulse.get()) impulse->GenerateImpulseAt(gameObject().Position());
}

// Unlike its counterpart in MossBoss, this shake leaves the player's cut-scene mode alone; the
// Intro state clears it.
engine::Sequence WorldThreeBoss::ShakeCamera() {
    for (float elapsed = 0; elapsed < kShakeSeconds;) {
        ShakeOnce();
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

engine::Sequence WorldThreeBoss::DyingSequence() {
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("BossTheme");
    if (auto* ending = endingScene.get()) ending->Play();
    // The object has to outlive the delay, because the sinking in Dying is driven by its own
    // Update.
    co_await engine::WaitForSeconds(kRemovalDelay);
    engine().Destroy(gameObject());
}
