/*
 * Turns contact into one press or release and passes it on to the linked objects. A Button polls a
 * box cast in Update and calls Activate or DeActivate every frame, while a trigger touch by the
 * player calls Activate directly. The isPressed flag lets only real changes through, so these
 * repeated calls cost nothing. Each linked object is optional.
 */
#include "mechanics/DoorButton.h"

#include "audio/AudioManager.h"
#include "bosses/MossBossDestroyer.h"
#include "mechanics/BounceBlock.h"
#include "mechanics/Box.h"
#include "mechanics/Door.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"

void DoorButton::Describe(engine::TypeBuilder<DoorButton>& t) {
    t.Field("doors", &DoorButton::doors);
    t.Field("bounceBlock", &DoorButton::bounceBlock);
    t.Field("spikes", &DoorButton::spikes);
    t.Field("platform", &DoorButton::platform);
    t.Field("weaponToActivate", &DoorButton::weaponToActivate);
    t.Field("myType", &DoorButton::myType);
    t.Field("isPressed", &DoorButton::isPressed);
    t.Entry("Activate", &DoorButton::Activate);
    t.Entry("DeActivate", &DoorButton::DeActivate);
}

void DoorButton::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    mySpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
}

void DoorButton::Update() {
    // A crank skips the poll, which would otherwise release it as soon as nothing lay on it.
    if (myType != Type::Button) return;
    if (IsSomethingOnIt())
        Activate();
    else
        DeActivate();
}

void DoorButton::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Activate();
}

void DoorButton::Activate() {
    // Without this check a held button would replay the sound and trigger the reveal again every
    // frame.
    if (isPressed) return;
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("CrankActivate", false);
    isPressed = true;
    if (auto* animator = myAnimator.get()) animator->SetBool("isPressed", true);
    for (const auto& door : doors)
        if (Door* d = door.get()) d->Open();
    if (BounceBlock* block = bounceBlock.get()) block->Reveal();
    for (const auto& spike : spikes)
        if (engine::Animator* a = spike.get()) a->SetEnabled(false);
    if (Box* box = platform.get()) box->Activate();
    if (MossBossDestroyer* weapon = weaponToActivate.get()) weapon->Activate();
}

void DoorButton::DeActivate() {
    // An unpressed button gets here every frame; returning early keeps it from closing a door that
    // another button has opened. Block, spikes and weapon stay as the press left them.
    if (!isPressed) return;
    isPressed = false;
    if (auto* animator = myAnimator.get()) animator->SetBool("isPressed", false);
    for (const auto& door : doors)
        if (Door* d = door.get()) d->Close();
    if (Box* box = platform.get()) box->DeActivate();
}

bool DoorButton::IsSomethingOnIt() const {
    // Without a sprite there is no width to test: nothing is ever found on it.
    const engine::SpriteRenderer* sprite = mySpriteRenderer.get();
    if (!sprite) return false;
    const engine::Vec3 p = gameObject().Position();
    const engine::Vec2 size{sprite->GetBounds().size.x, 0.5f * gameObject().LocalScale().y};
    // At y 3 with scale 1 the box is 0.5 high around y 3 and sweeps down by 0.1. No layer mask is
    // passed, so the test is not limited to the player.
    return engine::Physics::BoxCast(p.xy(), size, 0, {0, -1}, 0.1f).collider != nullptr;
}
