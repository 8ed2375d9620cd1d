/*
 * Drives a boss that waits, charges past the player and waits again, until hazards have used up
 * its lives. Activate opens the fight; from then on Update applies the current charge, runs the
 * countdown to the next and matches the dust trails to the motion. The flag isCharging links these
 * steps: the countdown sets it, and arrival or contact with a wall or the player clears it. The
 * last hit starts a sequence that ends the fight and opens the portal.
 */
#include "bosses/ContraptionBoss.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "bosses/BossTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

void ContraptionBoss::Describe(engine::TypeBuilder<ContraptionBoss>& t) {
    t.Field("isActive", &ContraptionBoss::isActive);
    t.Field("lives", &ContraptionBoss::lives);
    t.Field("dyingTimer", &ContraptionBoss::dyingTimer);
    t.Field("overChargeDistance", &ContraptionBoss::overChargeDistance);
    t.Field("chargeTimer", &ContraptionBoss::chargeTimer);
    t.Field("dustTrailRight", &ContraptionBoss::dustTrailRight);
    t.Field("dustTrailLeft", &ContraptionBoss::dustTrailLeft);
    t.Field("endPortal", &ContraptionBoss::endPortal);
    t.Field("bossText", &ContraptionBoss::bossText);
    t.Entry("Activate", &ContraptionBoss::Activate);
    t.Entry("ShakeCamera", &ContraptionBoss::ShakeCamera);
}

void ContraptionBoss::Start() {
    engine::GameObject& self = gameObject();
    myRigidbody = self.GetComponent<engine::Rigidbody>();
    playerToAttack = engine().FindObjectOfType<Player>();
    myAnimator = self.GetComponent<engine::Animator>();
    myCollider = self.GetComponent<engine::BoxCollider>();
    timer = chargeTimer;
    myImpulse = self.GetComponent<engine::CameraShakeSource>();
}

// The order matters: a charge chosen by the countdown gets its velocity in the next frame's
// ChargePlayer.
void ContraptionBoss::Update() {
    if (!isActive) return;
    ChargePlayer();
    ChargerCountDown();
    PlayParticle();
}

void ContraptionBoss::Activate() {
    isActive = true;
    // A trigger may call Activate again on later entries, so the theme is started only if it is
    // not playing; otherwise it would restart each time.
    if (auto* audio = AudioManager::instance.get(); audio && !audio->IsMusicPlaying("BossTheme"))
        audio->PlayClip("BossTheme", true);
    if (auto* player = playerToAttack.get()) player->CutsceneMode(false);
    if (auto* text = bossText.get()) text->text.clear();
    if (auto* timeline = gameObject().GetComponent<engine::TimelinePlayer>()) timeline->Play();
}

void ContraptionBoss::ShakeCamera() {
    if (auto* impulse = myImpulse.get()) impulse->GenerateImpulseAt(gameObject().Position());
}

void ContraptionBoss::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& hit = other.gameObject();
    if (hit.CompareTag("Wall") || hit.CompareTag("Player")) isCharging = false;
    if (!hit.CompareTag("Hazard")) return;
    --lives;
    ShakeCamera();
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDamaged");
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossThud", false);
    // Zero lives still leaves one hit: starting from 3, the counter goes 2, 1, 0, and the fourth
    // hit makes it -1 and starts the death.
    if (lives < 0) StartSequence(Dying());
}

void ContraptionBoss::ChargePlayer() {
    auto* body = myRigidbody.get();
    if (!body) return;
    if (!isCharging) {
        body->SetVelocity({0, 0});
        return;
    }
    const float sign = direction > 0 ? 1.0f : direction < 0 ? -1.0f : 0.0f;
    body->SetVelocity({kChargeSpeed * sign, 0});
    // Compared within a tolerance because a body moving in steps rarely lands exactly on the
    // target. The velocity set above stays for this frame; the next Update zeroes it.
    if (std::fabs(gameObject().Position().x - chargeDestination.x) < kArrivalDistance) isCharging = false;
}

void ContraptionBoss::ChargerCountDown() {
    auto* player = playerToAttack.get();
    // The timer runs only while the boss is not charging, so chargeTimer is the pause between
    // charges, not the time from one start to the next.
    if (timer < 0 && player) {
        const engine::Vec3 self = gameObject().Position();
        const float playerX = player->gameObject().Position().x;
        isCharging = true;
        // The target lies beyond the player on the far side. With an overcharge of 3, a boss at 10
        // and a player at 4 give 4 - 3 = 1; a boss at 2 and a player at 5 give 5 + 3 = 8. It is
        // fixed here, so a player who moves away is not followed.
        chargeDestination = {self.x - playerX < 0 ? playerX + overChargeDistance : playerX - overChargeDistance,
                             self.y};
        direction = playerX - self.x;
        timer = chargeTimer;
    } else if (!isCharging) {
        timer -= engine::Time::DeltaTime();
    }
}

void ContraptionBoss::PlayParticle() {
    engine::GameObject* right = dustTrailRight.get();
    engine::GameObject* left = dustTrailLeft.get();
    auto show = [](engine::GameObject* trail, bool value) {
        if (trail) trail->SetActive(value);
    };
    if (!isCharging) {
        show(right, false);
        show(left, false);
        return;
    }
    // On the frame a charge begins the velocity is still zero, so neither branch below runs and
    // the trails change a frame later.
    const float vx = myRigidbody ? myRigidbody->Velocity().x : 0.0f;
    if (vx < 0) {
        show(left, false);
        show(right, true);
    } else if (vx > 0) {
        show(left, true);
        show(right, false);
    }
}

engine::Sequence ContraptionBoss::Dying() {
    // Turned off first, so further hazard contacts on this collider do not start a second death.
    if (auto* collider = myCollider.get()) collider->SetEnabled(false);
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("BossTheme");
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDead");
    // Looped on purpose for the whole dying time; the stop after the wait is what ends it.
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("BossThud", true);
    for (float elapsed = 0; elapsed < dyingTimer;) {
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // Update goes on driving the boss until this point.
    isActive = false;
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("BossThud");
    // Removes the trigger component but not its object. Since the trigger persists, it could
    // otherwise activate the beaten boss on the next entry.
    if (auto* trigger = engine().FindObjectOfType<BossTrigger>()) engine().Destroy(*trigger);
    if (auto* portal = endPortal.get()) portal->SetActive(true);
}
