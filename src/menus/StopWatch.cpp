/*
 * Times a run and shows it on a label. Awake decides whether the button is offered, StartTimer
 * resets the time and starts the counting, and Update adds the frame times while the watch runs.
 * StopTimer hides the display but keeps the time, which lets GetTimer stop first and still return
 * the result.
 */
#include "menus/StopWatch.h"

#include "menus/TimeText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LevelSystem.h"

void StopWatch::Describe(engine::TypeBuilder<StopWatch>& t) {
    t.Field("isThisAPartialRun", &StopWatch::isThisAPartialRun);
    t.Field("lastLevelOfTheWorld", &StopWatch::lastLevelOfTheWorld);
    t.Field("stopWatchText", &StopWatch::stopWatchText);
    t.Field("stopWatchButton", &StopWatch::stopWatchButton);
    t.Field("stopWatchBackground", &StopWatch::stopWatchBackground);
    t.Entry("StartTimer", &StopWatch::StartTimer);
    t.Entry("StopTimer", &StopWatch::StopTimer);
    t.Entry("GetTimer", &StopWatch::GetTimer);
    t.Entry("DestroyTimer", &StopWatch::DestroyTimer);
    t.Entry("IsInSpeedrunMode", &StopWatch::IsInSpeedrunMode);
    t.Entry("DisableSpeedrunMode", &StopWatch::DisableSpeedrunMode);
}

void StopWatch::Awake() {
    // A partial run needs just its last level on the list, a full run needs every level completed.
    const bool available =
        isThisAPartialRun ? LevelSystem::IsOnTheLevelList(lastLevelOfTheWorld) : LevelSystem::IsEveryLevelCompleted();
    if (auto* button = stopWatchButton.get()) button->SetShown(available);
}

void StopWatch::Update() {
    if (!isStopWatchRunning) return;
    // Scaled time: the watch stands still while the pause menu is open.
    time += engine::Time::DeltaTime();
    if (auto* label = stopWatchText.get()) label->text = TimeText::Format(time);
}

void StopWatch::StartTimer() {
    // The count includes this watch, so 2 means that another one exists; this object is then
    // destroyed instead of being kept across scene loads.
    if (engine().CountObjectsOfType<StopWatch>() > 1)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
    if (auto* background = stopWatchBackground.get()) background->SetShown(true);
    if (auto* label = stopWatchText.get()) label->SetShown(true);
    time = 0;
    isStopWatchRunning = true;
}

void StopWatch::StopTimer() {
    isStopWatchRunning = false;
    if (auto* background = stopWatchBackground.get()) background->SetShown(false);
    if (auto* label = stopWatchText.get()) label->SetShown(false);
}

float StopWatch::GetTimer() {
    // Asking for the time also ends the run's counting.
    StopTimer();
    return time;
}

void StopWatch::DestroyTimer() { engine().Destroy(gameObject()); }

void StopWatch::DisableSpeedrunMode() {
    // Hides only the button; a running watch goes on.
    if (auto* button = stopWatchButton.get()) button->SetShown(false);
}
