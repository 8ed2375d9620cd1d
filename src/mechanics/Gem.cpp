/*
 * The player's first touch marks the gem as taken, plays sound and animation and tells the player.
 * The object itself stays until DestroyYourself is called.
 */
#include "mechanics/Gem.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

void Gem::Describe(engine::TypeBuilder<Gem>& t) { t.Entry("DestroyYourself", &Gem::DestroyYourself); }

void Gem::Start() { myAnimator = gameObject().GetComponent<engine::Animator>(); }

void Gem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& toucher = other.gameObject();
    // The gem can still be touched while its pickup animation plays; the flag keeps it from
    // counting twice.
    if (!toucher.CompareTag("Player") || isPickedUp) return;
    isPickedUp = true;
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("GemPickup", false);
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isPickedUp");
    if (auto* player = toucher.GetComponent<Player>()) player->PickedUpGem();
}

void Gem::DestroyYourself() { engine().Destroy(gameObject()); }
