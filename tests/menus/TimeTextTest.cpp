/*
 * Checks how TimeText::Format turns seconds into minutes and seconds, using a table of times
 * around its rounding and wrapping points.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "menus/TimeText.h"

namespace {

struct TimeCase {
    float seconds;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class TimeTexts : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, ShowMinutesAndSecondsOfTheNearestMillisecond) {
    EXPECT_EQ(TimeText::Format(GetParam().seconds), GetParam().text) << GetParam().seconds << " s";
}

// The time is rounded to milliseconds before the seconds are cut off: 59.9994 becomes 59.999 and
// shows 0:59, while 59.9996 becomes 60.000 and shows 1:00. Whole hours drop out, so 3661 leaves 61
// seconds.
INSTANTIATE_TEST_SUITE_P(Seconds, TimeTexts,
                         testing::Values(TimeCase{0.0f, "0:00"}, TimeCase{0.4994f, "0:00"}, TimeCase{0.9996f, "0:01"},
                                         TimeCase{59.9994f, "0:59"}, TimeCase{59.9996f, "1:00"},
                                         TimeCase{61.5f, "1:01"}, TimeCase{600.0f, "10:00"}, TimeCase{3599.4f, "59:59"},
                                         TimeCase{3600.0f, "0:00"}, TimeCase{3661.0f, "1:01"},
                                         TimeCase{90061.0f, "1:01"},
                                         // Far beyond any run: only the part within the hour shows.
                                         TimeCase{3.0e38f, "44:32"}));

}  // namespace
