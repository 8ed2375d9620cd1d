#pragma once
// Random numbers as game code draws them: all from the current engine's one
// generator (RandomGenerator), so the engine's seed makes every draw repeatable.
namespace engine {

class Random {
public:
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
};

}  // namespace engine
