#include "platform/core/Sequence.h"

#include "platform/core/Engine.h"

namespace engine::detail {

Wait MakeFrameWait() {
    Wait w;
    w.kind = Wait::Kind::NextFrame;
    w.frame = Engine::Current().FrameCount();
    return w;
}

Wait MakeSecondsWait(double seconds, bool realtime) {
    Wait w = MakeFrameWait();
    if (seconds <= 0) return w;
    Engine& e = Engine::Current();
    w.kind = realtime ? Wait::Kind::RealSeconds : Wait::Kind::ScaledSeconds;
    w.until = (realtime ? e.RealTime() : e.ScaledTime()) + seconds;
    return w;
}

}  // namespace engine::detail
