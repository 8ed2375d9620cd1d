/*
 * Forwards to the current engine's generator, so each draw advances the state later draws start
 * from.
 */
#include "platform/random/Random.h"

#include "platform/core/Engine.h"
#include "platform/random/RandomGenerator.h"

namespace engine {

float Random::Range(float minInclusive, float maxInclusive) {
    return Engine::Current().System<RandomGenerator>().Range(minInclusive, maxInclusive);
}

}  // namespace engine
