#pragma once
// Frame time as game code reads it. Inside fixed-step and contact handlers
// DeltaTime() is the physics step length.
#include "platform/core/Engine.h"

namespace engine {

class Time {
public:
    static float DeltaTime() { return Engine::Current().DeltaTime(); }
    static float UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
    static float FixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
    static float TimeScale() { return Engine::Current().TimeScale(); }
    static void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
    static double ScaledTime() { return Engine::Current().ScaledTime(); }
    static unsigned long FrameCount() { return Engine::Current().FrameCount(); }
};

}  // namespace engine
