/*
 * Copies one level's progress from LevelSystem into flags and shows them on the button, the check
 * mark and the gem image. Start and outside callers share RefreshData, so it can be repeated
 * whenever the store changes.
 */
#include "menus/LevelButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/LevelSystem.h"

void LevelButton::Describe(engine::TypeBuilder<LevelButton>& t) {
    t.Field("levelIndex", &LevelButton::levelIndex);
    t.Field("gem", &LevelButton::gem);
    t.Field("checkMark", &LevelButton::checkMark);
    t.Field("isLevelCompleted", &LevelButton::isLevelCompleted);
    t.Field("isLevelAccessible", &LevelButton::isLevelAccessible);
    t.Field("isGemCollected", &LevelButton::isGemCollected);
    t.Entry("RefreshData", &LevelButton::RefreshData);
}

void LevelButton::Start() { RefreshData(); }

// A level opens once the level before it is on the list: index 5 looks for 4. After progress is
// erased the marks go away, but a button that was already open stays interactable.
void LevelButton::RefreshData() {
    isGemCollected = LevelSystem::IsOnTheGemList(levelIndex);
    isLevelCompleted = LevelSystem::IsOnTheLevelList(levelIndex);
    // An open level stays open: a refresh never locks it again.
    if (!isLevelAccessible) isLevelAccessible = LevelSystem::IsOnTheLevelList(levelIndex - 1);
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = isLevelAccessible;
    if (auto* mark = checkMark.get()) mark->SetShown(isLevelCompleted);
    if (auto* image = gem.get()) image->SetShown(isGemCollected);
}
