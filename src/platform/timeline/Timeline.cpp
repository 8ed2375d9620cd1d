/*
 * Builds a Timeline from one JSON asset entry, checking each signal as it is read and sorting the
 * signals by time at the end. Problems are reported through entry.Fail with the path of the key,
 * such as "signals[2].time". The code relies on Fail not returning: ReadArgument has no return
 * after its last call, and the reads that follow a failed check assume the checked type.
 */
#include "platform/timeline/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

Argument ReadArgument(const json& v, const AssetEntry& entry, const std::string& key) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) {
        // Unsigned values are compared as 64-bit unsigned, so a huge one cannot wrap to a negative
        // number and pass. 2147483647 is accepted and 2147483648 is refused.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) entry.Fail(key, "whole number out of range");
        return static_cast<int>(v.get<std::int64_t>());
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before narrowing, because a double beyond float's range has no
        // defined float result.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            entry.Fail(key, "number out of range");
        return static_cast<float>(d);
    }
    entry.Fail(key, "expected null, true, false, a number or a string");
}

}  // namespace

Timeline Timeline::Read(const AssetEntry& entry) {
    entry.AllowOnly({"length", "signals"});
    Timeline t;
    t.name = entry.Name();
    t.length = entry.Amount("length", 0);
    auto list = entry.Value().find("signals");
    // A timeline without signals is valid and just runs for its length.
    if (list == entry.Value().end()) return t;
    if (!list->is_array()) entry.Fail("signals", "expected a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& v = (*list)[i];
        const std::string key = "signals[" + std::to_string(i) + "]";
        if (!v.is_object()) entry.Fail(key, "expected an object");
        Signal s;
        for (const auto& item : v.items()) {
            const std::string at = key + "." + item.key();
            const json& value = item.value();
            if (item.key() == "time") {
                if (!value.is_number()) entry.Fail(at, "expected a number");
                const double d = value.get<double>();
                // Both ends are allowed: with length 6, a signal at 6 is accepted and one at 6.5
                // is refused. The negated form also refuses NaN.
                if (!(d >= 0 && d <= t.length)) entry.Fail(at, "a signal's time lies within 0..length");
                s.time = static_cast<float>(d);
            } else if (item.key() == "track" || item.key() == "function") {
                if (!value.is_string()) entry.Fail(at, "expected a string");
                (item.key() == "track" ? s.track : s.function) = value.get<std::string>();
            } else if (item.key() == "argument") {
                s.argument = ReadArgument(value, entry, at);
            } else {
                entry.Fail(at, "no such key");
            }
        }
        // Tested after the loop because keys may come in any order; it catches a missing key as
        // well as an empty string.
        if (s.function.empty()) entry.Fail(key + ".function", "a signal names the entry point it calls");
        t.signals.push_back(std::move(s));
    }
    // TimelinePlayer::Advance stops at the first signal that lies ahead, so it needs this order.
    // The stable sort keeps signals of equal time in the order they were authored.
    std::stable_sort(t.signals.begin(), t.signals.end(),
                     [](const Signal& a, const Signal& b) { return a.time < b.time; });
    return t;
}

}  // namespace engine
