/*
 * Answers a bounce or a reveal with an animator trigger, and a bounce with a sound too. Both reach
 * the animator through Animation(), so neither depends on Start having run.
 */
#include "mechanics/BounceBlock.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void BounceBlock::Describe(engine::TypeBuilder<BounceBlock>& t) {
    t.Field("bounceForce", &BounceBlock::bounceForce);
    t.Entry("Bounce", &BounceBlock::Bounce);
    t.Entry("Reveal", &BounceBlock::Reveal);
}

void BounceBlock::Start() { myAnimator = gameObject().GetComponent<engine::Animator>(); }

void BounceBlock::Bounce() {
    if (auto* animator = Animation()) animator->SetTrigger("isBouncing");
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("Boing", false);
}

void BounceBlock::Reveal() {
    engine::Debug::Log("Bounce block revealed");
    if (auto* animator = Animation()) animator->SetTrigger("isRevealed");
}

// Looks the animator up on first need and keeps it. Callers still check for null, as the object
// may have none.
engine::Animator* BounceBlock::Animation() {
    // A hidden block may be revealed before it has started.
    if (myAnimator.IsUnset()) myAnimator = gameObject().GetComponent<engine::Animator>();
    return myAnimator.get();
}
