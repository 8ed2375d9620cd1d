/*
 * Checks how RunnerOptions::Parse reads --seed: without the option the seed stays unset, a whole
 * number that fits 32 unsigned bits is kept exactly, and other input makes the parse fail with a
 * message quoting it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/RunnerOptions.h"

namespace {

TEST(RunnerSeed, TakesAWholeNumberThatFitsTheEngineSeed) {
    std::string error;
    auto none = RunnerOptions::Parse({}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_FALSE(none->seed) << "left to the engine's fixed seed";

    // The two ends of the range matter most: 0 must count as a given seed, not as none, and
    // 4294967295 is the largest uint32 value.
    struct Good {
        const char* text;
        std::uint32_t seed;
    } good[] = {{"0", 0}, {"42", 42}, {"4294967295", 4294967295u}};
    for (const Good& g : good) {
        auto o = RunnerOptions::Parse({"--seed", g.text}, error);
        ASSERT_TRUE(o) << error;
        ASSERT_TRUE(o->seed);
        EXPECT_EQ(*o->seed, g.seed);
    }

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "7.5"}, "--seed needs a whole number from 0 to 4294967295, not '7.5'"},
        {{"--seed", ""}, "--seed needs a whole number from 0 to 4294967295, not ''"},
    };
    for (const Bad& b : bad) {
        // A fresh string for each case, so a message left by an earlier one cannot match.
        std::string err;
        EXPECT_FALSE(RunnerOptions::Parse(b.args, err));
        EXPECT_EQ(err, b.error);
    }
}

}  // namespace
