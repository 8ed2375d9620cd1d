#pragma once
// Hears every particle effect that starts and stops; the runner prints them.
#include <functional>

#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;
class ParticleEffect;

class ParticleEffects final : public EngineSystem {
public:
    enum class Event { Played, Stopped };
    using Listener = std::function<void(const ParticleEffect&, Event)>;

    explicit ParticleEffects(Engine&) {}

    void SetListener(Listener listener) { listener_ = std::move(listener); }
    void Notify(const ParticleEffect& effect, Event event) {
        if (listener_) listener_(effect, event);
    }

private:
    Listener listener_;
};

}  // namespace engine
