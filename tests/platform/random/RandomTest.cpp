/*
 * Checks engine::Random through live engines: a seed fixes the sequence, each engine keeps a
 * generator of its own, and a range given in either order is filled evenly within its bounds.
 * Draws makes an engine with the wanted seed, collects numbers from the static Range while it
 * lives and lets it go, so each call starts its sequence afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/random/Random.h"

namespace {

std::vector<float> Draws(std::uint32_t seed, int n, float a, float b) {
    engine::Engine::Settings settings;
    settings.randomSeed = seed;
    // Range takes no engine argument, so the draws depend on this one staying alive until the loop
    // ends.
    engine::Engine e(settings);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::Random::Range(a, b));
    return out;
}

TEST(Random, TheEngineSeedFixesTheSequence) {
    // Pinned: a change of generator changes every seeded run and test.
    const std::vector<float> seedOne = Draws(1, 4, -5, 5);
    EXPECT_FLOAT_EQ(seedOne[0], -1.71063578f);
    EXPECT_FLOAT_EQ(seedOne[1], -0.829771519f);
    EXPECT_FLOAT_EQ(seedOne[2], -4.71056175f);
    EXPECT_FLOAT_EQ(seedOne[3], -0.416558713f);
    EXPECT_EQ(Draws(1, 50, 0, 1), Draws(1, 50, 0, 1));
    EXPECT_NE(Draws(1, 50, 0, 1), Draws(2, 50, 0, 1));
    EXPECT_EQ(engine::Engine::Settings{}.randomSeed, 1u) << "the default seed is fixed";
}

TEST(Random, EachEngineDrawsFromItsOwnGenerator) {
    engine::Engine outer;
    const float first = engine::Random::Range(0, 1);
    {
        engine::Engine inner;  // current while it lives
        EXPECT_EQ(engine::Random::Range(0, 1), first) << "a fresh engine starts the same sequence";
    }
    // The inner engine's draw must not have moved the outer one on: this is the outer's second
    // number.
    EXPECT_NE(engine::Random::Range(0, 1), first) << "the outer engine went on with its own";
}

struct RangeCase {
    float a, b;
};

class RandomRange : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, StaysWithinBothBoundsAndSpreadsOverThem) {
    const RangeCase& c = GetParam();
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    double sum = 0;
    float least = hi, most = lo;
    const int n = 20000;
    for (float v : Draws(3, n, c.a, c.b)) {
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        least = std::min(least, v);
        most = std::max(most, v);
        sum += v;
    }
    const float width = hi - lo;
    // For -5 to 5 the width is 10: some draw must fall below -4.9, some above 4.9, and the mean
    // must lie within 0.2 of 0.
    EXPECT_LT(least, lo + width * 0.01f);
    EXPECT_GT(most, hi - width * 0.01f);
    EXPECT_NEAR(sum / n, (lo + hi) / 2, width * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange,
                         testing::Values(RangeCase{-5, 5}, RangeCase{5, 8}, RangeCase{8, 5}, RangeCase{0, 1e-3f},
                                         RangeCase{-1e6f, 1e6f}));

TEST(Random, AnEmptyRangeGivesItsOneValue) {
    for (float v : Draws(9, 100, 2.5f, 2.5f)) ASSERT_EQ(v, 2.5f);
}

}  // namespace
