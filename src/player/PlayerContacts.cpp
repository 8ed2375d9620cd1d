// The player's contacts by tag, its death and restart, and the level exit.
#include "audio/AudioManager.h"
#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "enemies/Enemy.h"
#include "flow/SceneChanger.h"
#include "mechanics/BounceBlock.h"
#include "mechanics/EndPortal.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"

namespace {
void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlayClip(name, false);
}
}  // namespace

void Player::OnTriggerEnter(engine::Collider& other) {
    // Contacts found in the same step as a death or the exit arrive after the freeze.
    if (!HasItsParts() || !myBodyCollider->IsEnabled()) return;
    engine::GameObject& touched = other.gameObject();
    if (touched.CompareTag("Hazard")) {
        Die();
        return;
    }
    if (touched.CompareTag("Launcher") && isDashing) {
        if (BounceBlock* launcher = touched.GetComponent<BounceBlock>()) {
            engine::Debug::Log("Launching player");
            Bounce(launcher->GetForce());
        }
        return;
    }
    if (touched.CompareTag("Enemy")) {
        if (engine::BoxCollider* enemyBox = touched.GetComponent<engine::BoxCollider>()) {
            Enemy* enemy = touched.GetComponent<Enemy>();
            if (!enemy) return;
            const float bounceSpeed = enemy->GetBounceSpeed();
            if (gameObject().Position().y - enemyBox->GetBounds().center.y > 0) {
                Bounce(bounceSpeed);
                enemy->Die();
                PlaySound("JumpSound");
            } else {
                Die();
            }
            return;
        }
    }
    if (touched.CompareTag("EndPortal")) Exit(touched);
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    if (!HasItsParts() || !myBodyCollider->IsEnabled() || !collision.gameObject) return;
    engine::GameObject& touched = *collision.gameObject;
    if (touched.CompareTag("Bouncer")) {
        BounceBlock* block = touched.GetComponent<BounceBlock>();
        engine::BoxCollider* blockBox = touched.GetComponent<engine::BoxCollider>();
        if (block && blockBox) {
            const float top = touched.Position().y + 0.5f * blockBox->GetBounds().size.y;
            if (gameObject().Position().y - top > 0) {
                Bounce(block->GetForce());
                block->Bounce();
            }
        }
    }
    if (touched.CompareTag("Ground") && dustTrailLanding && isAlive && IsGrounded()) SpawnDust(dustTrailLanding);
}

void Player::OnCollisionStay(const engine::Collision& collision) {
    // Called for every standing contact in every step: each part is looked up once.
    engine::BoxCollider* bodyCollider = myBodyCollider.get();
    engine::Rigidbody* body = myRigidbody.get();
    if (!bodyCollider || !body || !myAnimator || !bodyCollider->IsEnabled() || !collision.gameObject) return;
    const float vx = body->Velocity().x;
    // Standing still clears the push whatever is touched, so the other object is not read.
    if (vx == 0) {
        isPushing = false;
        return;
    }
    engine::GameObject& touched = *collision.gameObject;
    if (!touched.CompareTag("Pushable")) return;
    if (engine::BoxCollider* box = touched.GetComponent<engine::BoxCollider>()) {
        const float bottom = gameObject().Position().y - 0.5f * bodyCollider->GetBounds().size.y;
        const float top = touched.Position().y + 0.5f * box->GetBounds().size.y;
        if (bottom < top) isPushing = true;
    }
}

void Player::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Pushable")) isPushing = false;
}

void Player::Bounce(float force) {
    // Runs inside contact handlers, so the frame time is one physics step.
    myRigidbody->SetVelocity({0, force * engine::Time::DeltaTime()});
    canDash = true;
}

void Player::Die() {
    myBodyCollider->SetEnabled(false);
    FreezePosition();
    PlaySound("Dying");
    myAnimator->SetTrigger("isDead");
    // Counted and saved now: the death animation may never reach its end.
    LevelSystem::IncreaseDeathCounter();
    SaveSystem::SaveGame();
}

void Player::FreezePosition() {
    isAlive = false;
    myBodyCollider->SetEnabled(false);
    myRigidbody->SetGravityScale(0);
    myRigidbody->SetVelocity({0, 0});
}

void Player::Exit(engine::GameObject& portal) {
    RemoveBossTriggers();
    FreezePosition();
    gameObject().SetPosition(portal.Position());
    myAnimator->SetTrigger("isEnteringPortal");
    LevelSystem::AddToLevelList(currentSceneIndex);
    if (hasGem) LevelSystem::AddToGemsList(currentSceneIndex);
    SaveSystem::SaveGame();
}

void Player::RemoveBossTriggers() {
    engine::Engine& e = engine();
    // The world-3 trigger keeps its object; worlds 1 and 2 lose theirs.
    if (BossTriggerWorldThree* third = e.FindObjectOfType<BossTriggerWorldThree>()) e.Destroy(*third);
    if (BossTrigger* first = e.FindObjectOfType<BossTrigger>()) e.Destroy(first->gameObject());
    if (BossTriggerSecondWorld* second = e.FindObjectOfType<BossTriggerSecondWorld>()) e.Destroy(second->gameObject());
}

void Player::DestroyGameobject() {
    engine().Destroy(gameObject());
    if (SceneChanger* changer = engine().FindObjectOfType<SceneChanger>()) changer->LoadScene(currentSceneIndex);
}

void Player::EnterPortal() {
    engine::Engine& e = engine();
    SceneChanger* changer = e.FindObjectOfType<SceneChanger>();
    // The first exit portal found, not necessarily the one touched.
    if (EndPortal* portal = e.FindObjectOfType<EndPortal>()) {
        const int next = portal->GetSceneIndex();
        if (changer) changer->LoadScene(next);
    }
    e.Destroy(gameObject());
}
