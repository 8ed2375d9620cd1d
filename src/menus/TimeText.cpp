/*
 * Rounds the seconds to whole milliseconds before splitting them, so 59.9996 becomes "1:00".
 */
#include "menus/TimeText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kMillisecondsPerHour = 3600000.0;

}  // namespace

std::string TimeText::Format(float seconds) {
    const double value = seconds;
    if (!std::isfinite(value)) return "0:00";
    // Halves away from zero; only the part within the hour is shown.
    const double milliseconds = std::round(std::fabs(value) * 1000.0);
    // The remainder comes before the cast because a huge float's milliseconds would overflow a
    // long long.
    const auto withinHour = static_cast<long long>(std::fmod(milliseconds, kMillisecondsPerHour));
    const long long minutes = withinHour / 60000;
    const long long secs = withinHour / 1000 % 60;
    char text[32];
    // -61 gives "-1:01", but -0.4 leaves 400 ms and prints "0:00" unsigned.
    std::snprintf(text, sizeof text, "%s%lld:%02lld", value < 0 && withinHour >= 1000 ? "-" : "", minutes, secs);
    return text;
}
