/*
 * Runs a trigger-driven cut-scene whose timeline and skip canvas are looked up once in Start and
 * may be absent. Entering the volume shows the canvas, plays the timeline and sets hasPlayed,
 * after which further entries do nothing. The bound entries take over from there: Skip undoes the
 * start and removes the object, while SkipAndNextLevel hands over to another scene and leaves this
 * object alone.
 */
#include "bosses/CutScene.h"

#include "audio/AudioManager.h"
#include "flow/SceneChanger.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Canvas.h"
#include "player/Player.h"

void CutScene::Describe(engine::TypeBuilder<CutScene>& t) {
    t.Field("hasPlayed", &CutScene::hasPlayed);
    t.Field("needsCutsceneMode", &CutScene::needsCutsceneMode);
    t.Entry("Skip", &CutScene::Skip);
    t.Entry("SkipAndNextLevel", &CutScene::SkipAndNextLevel);
    t.Entry("Pause", &CutScene::Pause);
    t.Entry("DestroyMe", &CutScene::DestroyMe);
}

void CutScene::Start() {
    skipButtonCanvas = gameObject().GetComponentInChildren<engine::Canvas>();
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(false);
    myTimeline = gameObject().GetComponent<engine::TimelinePlayer>();
}

void CutScene::OnTriggerEnter(engine::Collider&) {
    if (hasPlayed) return;
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(true);
    if (auto* timeline = myTimeline.get()) timeline->Play();
    if (needsCutsceneMode)
        if (auto* player = engine().FindObjectOfType<Player>()) player->CutsceneMode(true);
    hasPlayed = true;
}

void CutScene::Skip() {
    if (auto* timeline = myTimeline.get()) timeline->Stop();
    if (auto* canvas = skipButtonCanvas.get()) canvas->SetShown(false);
    // Done whatever needsCutsceneMode says. DestroyMe follows, so this object gets no later chance
    // to release the player.
    if (auto* player = engine().FindObjectOfType<Player>()) player->CutsceneMode(false);
    DestroyMe();
}

void CutScene::SkipAndNextLevel(int index) {
    if (auto* changer = engine().FindObjectOfType<SceneChanger>()) changer->LoadScene(index);
    if (auto* audio = AudioManager::instance.get()) audio->StopAllClips();
}

void CutScene::Pause() {
    if (auto* timeline = myTimeline.get()) timeline->Pause();
}

void CutScene::DestroyMe() { engine().Destroy(gameObject()); }
