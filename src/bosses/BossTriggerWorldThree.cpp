/*
 * Stages the third world's boss intro and fight from a trigger that persists across scene loads.
 * The player's first entry shows the skip button, turns on cutscene mode and plays the timeline;
 * later entries by any collider activate the boss if it is idle. Skip cuts the intro short and
 * activates the boss directly.
 */
#include "bosses/BossTriggerWorldThree.h"

#include "audio/AudioManager.h"
#include "bosses/WorldThreeBoss.h"
#include "flow/SceneChanger.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "player/Player.h"

void BossTriggerWorldThree::Describe(engine::TypeBuilder<BossTriggerWorldThree>& t) {
    t.Field("boss", &BossTriggerWorldThree::boss);
    // The field is private; binding it here works because Describe is a member.
    t.Field("hasCutscenePlayed", &BossTriggerWorldThree::hasCutscenePlayed);
    t.Field("skipButtonCanvas", &BossTriggerWorldThree::skipButtonCanvas);
    t.Field("sceneChanger", &BossTriggerWorldThree::sceneChanger);
    t.Entry("PlaySound", &BossTriggerWorldThree::PlaySound);
    t.Entry("Skip", &BossTriggerWorldThree::Skip);
    t.Entry("HasCutscenePlayed", &BossTriggerWorldThree::HasCutscenePlayed);
}

// With one trigger already kept from an earlier load, the count is 2 when the newcomer wakes, and
// the newcomer is the one to go.
void BossTriggerWorldThree::Awake() {
    // One trigger per type outlives the restarts of its level; a newcomer leaves.
    if (engine().CountObjectsOfType<BossTriggerWorldThree>() >= 2)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
}

void BossTriggerWorldThree::Start() {
    if (gameObject().IsDestroyRequested()) return;  // a newcomer that leaves does not start
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("MainTheme");
    myTimeline = gameObject().GetComponent<engine::TimelinePlayer>();
}

void BossTriggerWorldThree::OnTriggerEnter(engine::Collider& other) {
    if (hasCutscenePlayed) {
        // After a reload the boss named in the scene is gone: take the new one.
        if (!boss) boss = engine().FindObjectOfType<WorldThreeBoss>();
        // The test against isActive matters because projectiles or the boss itself may also enter
        // the volume during a fight.
        if (auto* b = boss.get(); b && !b->isActive) b->Activate();
        return;
    }
    // Something other than the player leaves the flag unset, so the intro still waits for the
    // player.
    auto* player = other.gameObject().GetComponent<Player>();
    if (!player) return;
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(true);
    player->CutsceneMode(true);
    if (auto* timeline = myTimeline.get()) timeline->Play();
    hasCutscenePlayed = true;
}

void BossTriggerWorldThree::PlaySound(std::string soundName) {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip(soundName, false);
}

void BossTriggerWorldThree::Skip() {
    // Removing the timeline component ends the intro's playback while the trigger object stays.
    if (auto* timeline = myTimeline.get()) engine().Destroy(*timeline);
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(false);
    if (auto* player = engine().FindObjectOfType<Player>()) player->CutsceneMode(false);
    if (auto* b = boss.get()) b->Activate();
    // Uses the changer named in the scene rather than a search, so the fade is left out if that
    // reference is absent.
    if (auto* changer = sceneChanger.get()) changer->FadeOutThenFadeIn();
}
