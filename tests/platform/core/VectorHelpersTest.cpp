// Approximate equality and move-towards at the edges the game's moves rely on.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace engine;

namespace {

TEST(VectorHelpers, PositionsAreEqualBelowASquaredDistanceOf1eMinus10) {
    const struct {
        Vec2 a, b;
        bool equal;
    } cases[] = {
        {{5, 5}, {5, 5}, true},           {{0, 0}, {0.000009f, 0}, true},  // squared 8.1e-11
        {{0, 0}, {0.0000101f, 0}, false},                                  // squared 1.02e-10
        {{0, 0}, {0.00001f, 0}, false},                                    // squared just at the limit: not below it
        {{15, 0}, {15.000001f, 0}, true},                                  // the next float after 15
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.b.x;
        EXPECT_EQ(Approximately(Vec3(c.a), Vec3(c.b)), c.equal) << c.b.x;
    }
}

TEST(VectorHelpers, MoveTowardsLandsExactlyOrStepsAlongTheLine) {
    const struct {
        Vec2 from, to;
        float distance;
        Vec2 expected;
    } cases[] = {
        {{0, 0}, {3, 4}, 5, {3, 4}},        // exactly the distance: the target itself
        {{0, 0}, {3, 4}, 7, {3, 4}},        // farther: no overshoot
        {{0, 0}, {3, 4}, 2.5f, {1.5f, 2}},  // part of the way along the line
        {{2, 2}, {2, 2}, -1, {2, 2}},       // at the target: stays, whatever the distance
        {{0, 0}, {4, 0}, -1, {-1, 0}},      // a negative distance moves away
        {{1, 1}, {1, 3}, 0, {1, 1}},        // no distance: stays
    };
    for (const auto& c : cases) {
        const Vec2 got = MoveTowards(c.from, c.to, c.distance);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
    }
}

}  // namespace
