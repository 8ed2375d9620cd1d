/*
 * Hands the impulse straight to the engine's CameraShakeSystem, passing the source itself so the
 * record can keep its handle.
 */
#include "platform/shake/CameraShakeSource.h"

#include "platform/core/Engine.h"
#include "platform/shake/CameraShakeSystem.h"

namespace engine {

void CameraShakeSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
    engine().System<CameraShakeSystem>().Emit(*this, position, velocity);
}

}  // namespace engine
