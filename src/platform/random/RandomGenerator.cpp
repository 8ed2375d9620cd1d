/*
 * Steps a 64-bit state by a multiply and an add, and scrambles the old state into 32 output bits.
 * Range scales the top 24 of those bits to a float, using one step per call.
 */
#include "platform/random/RandomGenerator.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;
constexpr std::uint32_t kTopBits = 24;  // a float's mantissa holds 24 bits exactly
constexpr double kTopMax = double((1u << kTopBits) - 1);

}  // namespace

RandomGenerator::RandomGenerator(Engine& engine) { Seed(engine.RandomSeed()); }

void RandomGenerator::Seed(std::uint32_t seed) {
    state_ = 0;
    // From state 0 this step leaves kIncrement; the seed is added to that and mixed by a second
    // step.
    NextUint();
    state_ += seed;
    NextUint();
}

std::uint32_t RandomGenerator::NextUint() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right. The mask matters when rotation is 0: a shift by 32 would be undefined, and 32
    // & 31 gives 0.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

float RandomGenerator::Range(float a, float b) {
    // Dividing by 2^24 - 1 (not 2^24) lets the draw reach both bounds.
    const double unit = double(NextUint() >> (32u - kTopBits)) / kTopMax;
    // Doubles keep b - a from overflowing a float. For Range(2, 4), top bits of 0 give 2 and
    // 16777215 gives 4.
    const auto value = static_cast<float>(double(a) + (double(b) - double(a)) * unit);
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace engine
