/*
 * Settles at start whether the world is open, then passes that one flag to both the image's touch
 * setting and the animator's trigger.
 */
#include "menus/WorldButton.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "progress/LevelSystem.h"

void WorldButton::Describe(engine::TypeBuilder<WorldButton>& t) {
    t.Field("isWorldAccessible", &WorldButton::isWorldAccessible);
    t.Field("levelIndex", &WorldButton::levelIndex);
    t.Field("worldNumber", &WorldButton::worldNumber);
    t.Field("hardModeText", &WorldButton::hardModeText);
    t.Entry("SetLevelAccessibilityOnButton", &WorldButton::SetLevelAccessibilityOnButton);
}

void WorldButton::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    // A flag already true stands; the level list can only open the world, not close it.
    if (!isWorldAccessible) isWorldAccessible = LevelSystem::IsOnTheLevelList(levelIndex);
    // Comes after the two steps above, since it reads the animator and the flag they set.
    SetLevelAccessibilityOnButton();
    if (auto* label = hardModeText.get()) label->SetActive(LevelSystem::IsEveryGemCollectedInTheWorld(worldNumber));
}

// A later call reapplies the current flag without asking the level list again.
void WorldButton::SetLevelAccessibilityOnButton() {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetReceivesTouches(isWorldAccessible);
    if (auto* animator = myAnimator.get()) animator->SetTrigger(isWorldAccessible ? "Normal" : "Disabled");
}
