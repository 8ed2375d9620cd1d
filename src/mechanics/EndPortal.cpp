/*
 * Answers which scene comes next, and carries out the portal's side effects in the same call.
 */
#include "mechanics/EndPortal.h"

#include "audio/AudioManager.h"
#include "menus/StopWatch.h"
#include "platform/core/Engine.h"

void EndPortal::Describe(engine::TypeBuilder<EndPortal>& t) {
    t.Field("sceneToLoad", &EndPortal::sceneToLoad);
    t.Field("shouldAudiomanagerReset", &EndPortal::shouldAudiomanagerReset);
    t.Field("isFinalEndPortal", &EndPortal::isFinalEndPortal);
    t.Field("achievementToUnlock", &EndPortal::achievementToUnlock);
}

// Not a plain getter: every call can stop the clips and report the achievement again.
std::int32_t EndPortal::GetSceneIndex() {
    if (shouldAudiomanagerReset)
        if (auto* audio = AudioManager::instance.get()) audio->StopAllClips();
    // Fire and forget: the service's answer changes nothing.
    if (achievementToUnlock) engine().GetAchievements().ReportProgress(*achievementToUnlock, 100.0, [](bool) {});
    // With sceneToLoad 12, a partial run gets finalScene, 40; a full run, or a scene without a
    // StopWatch, gets 12.
    if (isFinalEndPortal)
        if (const auto* stopWatch = engine().FindObjectOfType<StopWatch>(); stopWatch && stopWatch->IsThisAPartialRun())
            return finalScene;
    return sceneToLoad;
}
