#pragma once
// Collects the camera shakes that sources emit and turns them into the offset the
// main camera is displaced by: each impulse kicks the camera along its velocity
// (kOffsetPerVelocity units per unit of velocity), and the kick dies away over
// kSettleSeconds of real time. The most recent impulses are
// kept (kKeptImpulses) for tests and the runner, and a listener hears each one.
#include <array>
#include <cstddef>
#include <functional>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class CameraShakeSource;
class Engine;

class CameraShakeSystem final : public EngineSystem {
public:
    struct Impulse {
        unsigned long frame = 0;
        Vec3 position;
        Vec3 velocity;
        Handle source;  // reads as absent once the source is destroyed
    };
    using Listener = std::function<void(const CameraShakeSource&, const Impulse&)>;
    static constexpr std::size_t kKeptImpulses = 256;
    static constexpr float kSettleSeconds = 0.3f;
    static constexpr float kOffsetPerVelocity = 0.1f;

    explicit CameraShakeSystem(Engine& engine) : engine_(engine) {}

    int Order() const override { return 30; }
    void Advance(float scaledSeconds, float realSeconds) override;

    void Emit(const CameraShakeSource& source, Vec3 position, Vec3 velocity);
    // Impulses emitted since the engine started.
    unsigned long EmittedCount() const { return emitted_; }
    // The i-th most recent impulse (0 = the last), i below KeptCount().
    const Impulse& Recent(std::size_t i) const { return kept_[(emitted_ - 1 - i) % kKeptImpulses]; }
    std::size_t KeptCount() const { return emitted_ < kKeptImpulses ? emitted_ : kKeptImpulses; }
    // Where the shake puts the main camera, relative to where it would stand.
    Vec3 CameraOffset() const { return offset_; }

    void SetListener(Listener listener) { listener_ = std::move(listener); }

private:
    Engine& engine_;
    std::array<Impulse, kKeptImpulses> kept_{};
    unsigned long emitted_ = 0;
    Vec3 kick_;  // impulse velocity not yet spent
    Vec3 offset_;
    Listener listener_;
};

}  // namespace engine
