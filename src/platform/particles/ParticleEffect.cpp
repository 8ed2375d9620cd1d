/*
 * Keeps a playing flag and a request count, and reports both kinds of change to the
 * ParticleEffects system.
 */
#include "platform/particles/ParticleEffect.h"

#include "platform/core/Engine.h"
#include "platform/particles/ParticleEffects.h"

namespace engine {

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    ++plays_;
    playing_ = true;
    engine().System<ParticleEffects>().Notify(*this, ParticleEffects::Event::Played);
}

void ParticleEffect::Stop() {
    // Disabling and then destroying an effect reports one stop.
    if (!playing_) return;
    playing_ = false;
    engine().System<ParticleEffects>().Notify(*this, ParticleEffects::Event::Stopped);
}

}  // namespace engine
