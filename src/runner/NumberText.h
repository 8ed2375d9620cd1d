#pragma once
// Strict number parsing for the command line and input scripts: the whole text must be the number.
#include <charconv>
#include <cmath>
#include <string>

namespace number_text {

inline bool ToLong(const std::string& s, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

inline bool ToFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace number_text
