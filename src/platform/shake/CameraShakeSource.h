#pragma once
// Emits camera shakes: each impulse goes to the camera-shake system, which the
// main camera follows and tests and the runner read.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class CameraShakeSource final : public Component {
public:
    // Direction and strength of an impulse emitted without a velocity of its own.
    Vec3 defaultVelocity{0, -1, 0};

    void GenerateImpulseAt(Vec3 position) { GenerateImpulseAt(position, defaultVelocity); }
    void GenerateImpulseAt(Vec3 position, Vec3 velocity);
};

}  // namespace engine
