#include "platform/shake/CameraShakeSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/shake/CameraShakeSource.h"

namespace engine {

void CameraShakeSystem::Emit(const CameraShakeSource& source, Vec3 position, Vec3 velocity) {
    Impulse& slot = kept_[emitted_ % kKeptImpulses];
    slot = {engine_.FrameCount(), position, velocity, source.GetHandle()};
    ++emitted_;
    kick_ = kick_ + velocity;
    if (listener_) listener_(source, slot);
}

void CameraShakeSystem::Advance(float /*scaledSeconds*/, float realSeconds) {
    // Shakes go on while the game is paused, like the camera itself. The kick dies
    // away to a hundredth within kSettleSeconds.
    kick_ = kick_ * std::exp(-4.6f * realSeconds / kSettleSeconds);
    offset_ = kick_ * kOffsetPerVelocity;
}

}  // namespace engine
