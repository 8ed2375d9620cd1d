/*
 * Keeps the latest lines in a bounded queue, hands each new one to the sink if one is set, and
 * answers exact-text searches over the lines still kept.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

void Log::Write(Level level, std::string_view text) {
    // At kKeptLines the oldest line makes room first, so Contains and Count no longer find text
    // that has dropped out.
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    if (sink_) sink_(lines_.back());
}

bool Log::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool Log::Contains(Level level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level && l.text == text; });
}

std::size_t Log::Count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

const char* Log::LevelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace engine
