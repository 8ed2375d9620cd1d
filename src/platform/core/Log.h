#pragma once
// The engine's log: information, warning and error lines, kept for tests and
// passed on to an optional sink (the runner prints them as they happen).
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    using Sink = std::function<void(const Line&)>;

    static constexpr std::size_t kKeptLines = 10000;

    void Write(Level level, std::string_view text);
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    const std::deque<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(Level level, std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

    static const char* LevelName(Level level);

private:
    std::deque<Line> lines_;
    Sink sink_;
};

}  // namespace engine
