#pragma once
// A number of seconds as minutes and seconds, "m:ss": rounded to the nearest
// millisecond, minutes 0 to 59 (whole hours drop out), no fraction.
#include <string>

class TimeText {
public:
    static std::string Format(float seconds);
};
