#include "runner/GameEvents.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/services/RecordingAchievements.h"
#include "progress/LevelSystem.h"

GameEvents::GameEvents(engine::Engine& engine)
    : engine_(engine),
      levels_(LevelSystem::levels.size()),
      gems_(LevelSystem::gems.size()),
      deaths_(LevelSystem::deaths),
      language_(LevelSystem::setLanguageID) {
    if (auto* recorded = dynamic_cast<engine::RecordingAchievements*>(&engine_.GetAchievements()))
        reports_ = recorded->reports.size();
}

void GameEvents::Look(bool sceneLoaded, const Say& say) {
    LookAtProgress(say);
    LookAtAchievements(say);
    if (sceneLoaded) LookAtSoundServices(say);
}

void GameEvents::LookAtProgress(const Say& say) {
    const auto& levels = LevelSystem::levels;
    const auto& gems = LevelSystem::gems;
    if (levels.size() < levels_ || gems.size() < gems_) say("progress erased: no level completed, no gem collected");
    if (levels.size() < levels_) levels_ = 0;
    if (gems.size() < gems_) gems_ = 0;
    for (; levels_ < levels.size(); ++levels_) say("level " + std::to_string(levels[levels_]) + " completed");
    for (; gems_ < gems.size(); ++gems_) say("gem of level " + std::to_string(gems[gems_]) + " collected");
    if (LevelSystem::deaths != deaths_) {
        deaths_ = LevelSystem::deaths;
        say("death counted: " + std::to_string(deaths_) + " in all");
    }
    if (LevelSystem::setLanguageID != language_) {
        language_ = LevelSystem::setLanguageID;
        say(language_ < 0 ? std::string("language: the device's") : "language set to " + std::to_string(language_));
    }
}

void GameEvents::LookAtAchievements(const Say& say) {
    auto* recorded = dynamic_cast<engine::RecordingAchievements*>(&engine_.GetAchievements());
    if (!recorded) return;
    for (; reports_ < recorded->reports.size(); ++reports_) {
        const auto& r = recorded->reports[reports_];
        say("achievement reported: " + r.id + " at " + std::to_string(static_cast<int>(r.progress)) + "%");
    }
}

// A scene's own sound service removes itself when one from an earlier scene is still
// alive (it survives loads until its music fades out); level authors then wonder why
// the scene's sound entries do nothing.
void GameEvents::LookAtSoundServices(const Say& say) {
    const int scene = engine_.ActiveSceneBuildIndex();
    if (scenesWithDroppedService_.count(scene)) return;
    engine_.ForEachObjectOfType<AudioManager>([&](AudioManager& service) {
        if (!service.gameObject().IsDestroyRequested() || &service == AudioManager::instance.get()) return;
        if (!scenesWithDroppedService_.insert(scene).second) return;
        say("scene " + std::to_string(scene) + "'s sound service on '" + service.gameObject().name +
            "' is dropped: a sound service from before this load is still alive and serves this scene, so the "
            "sound entries of this scene's own service are not used (a service gives way only when its music "
            "fades out)");
    });
}
