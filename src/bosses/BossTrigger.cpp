/*
 * Runs the intro and then the fight of a boss arena from one trigger volume. The player's first
 * entry freezes play and starts the timeline on this object; later entries, or the skip button,
 * activate the boss. The object outlives scene loads, so references to scene objects can go absent
 * and are tested before use.
 */
#include "bosses/BossTrigger.h"

#include "audio/AudioManager.h"
#include "bosses/ContraptionBoss.h"
#include "flow/SceneChanger.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "player/Player.h"

void BossTrigger::Describe(engine::TypeBuilder<BossTrigger>& t) {
    t.Field("boss", &BossTrigger::boss);
    t.Field("skipButtonCanvas", &BossTrigger::skipButtonCanvas);
    // Authored as true, the first entry starts the fight without the intro.
    t.Field("hasCutscenePlayed", &BossTrigger::hasCutscenePlayed);
    t.Entry("PlaySound", &BossTrigger::PlaySound);
    t.Entry("Skip", &BossTrigger::Skip);
}

// The count takes in this trigger: 1 on the first load, so it stays; 2 after a reload, so the
// newcomer goes.
void BossTrigger::Awake() {
    // One trigger per type outlives the restarts of its level; a newcomer leaves.
    if (engine().CountObjectsOfType<BossTrigger>() >= 2)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
}

void BossTrigger::Start() {
    if (gameObject().IsDestroyRequested()) return;  // a newcomer that leaves does not start
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("MainTheme");
    myTimeline = gameObject().GetComponent<engine::TimelinePlayer>();
}

void BossTrigger::OnTriggerEnter(engine::Collider& other) {
    if (hasCutscenePlayed) {
        // After a reload the boss named in the scene is gone: take the new one.
        if (!boss) boss = engine().FindObjectOfType<ContraptionBoss>();
        if (auto* b = boss.get()) b->Activate();
        return;
    }
    auto* player = other.gameObject().GetComponent<Player>();
    if (!player) return;
    // Cutscene mode is lifted by the boss's Activate or by Skip.
    player->CutsceneMode(true);
    if (auto* timeline = myTimeline.get()) timeline->Play();
    hasCutscenePlayed = true;
}

void BossTrigger::PlaySound(std::string soundName) {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip(soundName, false);
}

void BossTrigger::Skip() {
    if (auto* changer = engine().FindObjectOfType<SceneChanger>()) changer->FadeOutThenFadeIn();
    // Destroys only the timeline component; the trigger must stay to remember that the intro has
    // played.
    if (auto* timeline = myTimeline.get()) engine().Destroy(*timeline);
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(false);
    if (auto* player = engine().FindObjectOfType<Player>()) player->CutsceneMode(false);
    if (auto* b = boss.get()) b->Activate();
}
