#pragma once
// Times a speed run: once started it survives scene loads and shows the time
// in every scene of the run.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class StopWatch : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<StopWatch>& t);

    void Awake() override;
    void Update() override;

    void StartTimer();
    bool IsThisAPartialRun() const { return isThisAPartialRun; }
    void StopTimer();
    float GetTimer();
    void DestroyTimer();
    bool IsInSpeedrunMode() const { return isStopWatchRunning; }
    void DisableSpeedrunMode();

    float CurrentTime() const { return time; }

private:
    // Scaled seconds since the start of the run.
    float time = 0;
    bool isStopWatchRunning = false;

public:
    bool isThisAPartialRun = false;
    // For a partial run: the level whose completion makes the run available.
    std::int32_t lastLevelOfTheWorld = 0;
    engine::Ref<engine::Text> stopWatchText;
    engine::Ref<engine::Image> stopWatchButton;
    engine::Ref<engine::Image> stopWatchBackground;
};
