/*
 * Writes the counters of LevelSystem into text labels, in Start and again on RefreshData. Nothing
 * is polled, so a later change in the store stays invisible until RefreshData is called.
 */
#include "menus/HighScore.h"

#include <string>

#include "menus/TimeText.h"
#include "platform/core/Debug.h"
#include "platform/ui/Text.h"
#include "progress/LevelSystem.h"

namespace {

// A label that is not set is skipped, so a display may leave out some of the records.
void Show(const engine::Ref<engine::Text>& label, std::string text) {
    if (auto* l = label.get()) l->text = std::move(text);
}

}  // namespace

void HighScore::Describe(engine::TypeBuilder<HighScore>& t) {
    t.Field("bestTimeText", &HighScore::bestTimeText);
    t.Field("deathCountText", &HighScore::deathCountText);
    t.Field("gemCountText", &HighScore::gemCountText);
    t.Entry("RefreshData", &HighScore::RefreshData);
}

void HighScore::Start() {
    Show(deathCountText, std::to_string(LevelSystem::deaths));
    const std::string bestTime = TimeText::Format(LevelSystem::bestTime);
    Show(bestTimeText, bestTime);
    engine::Debug::Log(bestTime);
    Show(gemCountText, std::to_string(LevelSystem::gems.size()) + "/30");
}

void HighScore::RefreshData() {
    Show(deathCountText, std::to_string(LevelSystem::deaths));
    Show(gemCountText, std::to_string(LevelSystem::gems.size()));
}
