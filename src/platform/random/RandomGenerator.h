#pragma once
// The engine's one random number generator (PCG32), seeded from the engine
// settings when first used, so a run with the same seed draws the same numbers.
// Its own algorithm rather than <random>'s distributions, whose results differ
// between standard libraries.
#include <cstdint>

#include "platform/core/EngineSystem.h"

namespace engine {

class Engine;

class RandomGenerator final : public EngineSystem {
public:
    explicit RandomGenerator(Engine& engine);

    std::uint32_t NextUint();
    // Uniform in [a, b], both bounds included; a may lie above b.
    float Range(float a, float b);

private:
    void Seed(std::uint32_t seed);

    std::uint64_t state_ = 0;
};

}  // namespace engine
