/*
 * Plays an arena's intro on the player's first entry and activates the moss boss on later ones,
 * provided it is not already active. The trigger persists across scene loads, so the played flag
 * lasts while the boss reference may need to be found again. Once the intro has played, each frame
 * also moves any world-1 boss it finds out of the arena.
 */
#include "bosses/BossTriggerSecondWorld.h"

#include "audio/AudioManager.h"
#include "bosses/ContraptionBoss.h"
#include "bosses/MossBoss.h"
#include "flow/SceneChanger.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "player/Player.h"

namespace {

// Where a world-1 boss found in this arena is kept, out of the way.
constexpr engine::Vec3 kParking{100, 100, 0};

}  // namespace

void BossTriggerSecondWorld::Describe(engine::TypeBuilder<BossTriggerSecondWorld>& t) {
    t.Field("boss", &BossTriggerSecondWorld::boss);
    // Authored as true, it skips the intro and starts the parking in Update at once.
    t.Field("hasCutscenePlayed", &BossTriggerSecondWorld::hasCutscenePlayed);
    t.Field("skipButtonCanvas", &BossTriggerSecondWorld::skipButtonCanvas);
    t.Field("speechBubble", &BossTriggerSecondWorld::speechBubble);
    t.Entry("PlaySound", &BossTriggerSecondWorld::PlaySound);
    t.Entry("Skip", &BossTriggerSecondWorld::Skip);
    t.Entry("HasCutscenePlayed", &BossTriggerSecondWorld::HasCutscenePlayed);
}

// The count takes in this trigger: 1 means it is alone and stays, 2 or more means an older one
// already persists.
void BossTriggerSecondWorld::Awake() {
    // One trigger per type outlives the restarts of its level; a newcomer leaves.
    if (engine().CountObjectsOfType<BossTriggerSecondWorld>() >= 2)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
}

void BossTriggerSecondWorld::Start() {
    if (gameObject().IsDestroyRequested()) return;  // a newcomer that leaves does not start
    if (auto* audio = AudioManager::instance.get()) audio->StopClipWithoutFade("MainTheme");
    myTimeline = gameObject().GetComponent<engine::TimelinePlayer>();
}

// Repeated every frame because the search can turn up a boss that arrived with a later load, and
// because a single move would not hold one that drives itself.
void BossTriggerSecondWorld::Update() {
    if (!hasCutscenePlayed) return;
    if (auto* other = engine().FindObjectOfType<ContraptionBoss>()) other->gameObject().SetPosition(kParking);
}

void BossTriggerSecondWorld::OnTriggerEnter(engine::Collider& other) {
    if (hasCutscenePlayed) {
        // After a reload the boss named in the scene is gone: take the new one.
        if (!boss) boss = engine().FindObjectOfType<MossBoss>();
        // Any collider can get here, so the isActive test keeps entries during the fight from
        // activating the boss again.
        if (auto* b = boss.get(); b && !b->isActive) b->Activate();
        return;
    }
    auto* player = other.gameObject().GetComponent<Player>();
    if (!player) return;
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(true);
    player->CutsceneMode(true);
    if (auto* timeline = myTimeline.get()) timeline->Play();
    // Set even if no timeline was found, so the next entry goes to the fight either way.
    hasCutscenePlayed = true;
}

void BossTriggerSecondWorld::PlaySound(std::string soundName) {
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip(soundName, false);
}

// Leaves hasCutscenePlayed alone, as the entry that began the intro has already set it. Each
// reference is tested on its own, so a missing object does not hold up the remaining steps.
void BossTriggerSecondWorld::Skip() {
    if (auto* changer = engine().FindObjectOfType<SceneChanger>()) changer->FadeOutThenFadeIn();
    if (auto* bubble = speechBubble.get()) engine().Destroy(*bubble);
    if (auto* timeline = myTimeline.get()) engine().Destroy(*timeline);
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(false);
    if (auto* player = engine().FindObjectOfType<Player>()) player->CutsceneMode(false);
    if (auto* b = boss.get()) b->Activate();
}
