#include "runner/InputScript.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "runner/NumberText.h"

namespace {

constexpr std::size_t kMaxScriptBytes = 1 << 20;

using number_text::ToFloat;
using number_text::ToLong;

engine::Argument ToArgument(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    long l = 0;
    if (ToLong(s, l) && l >= INT32_MIN && l <= INT32_MAX) return static_cast<int>(l);
    float f = 0;
    if (s.find('.') != std::string::npos && ToFloat(s, f)) return f;
    return s;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    long lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        InputEvent e;
        e.line = number;
        if (!ToLong(w[0], e.frame) || e.frame < 1) return fail("a frame number of 1 or more comes first");
        if (e.frame < lastFrame) return fail("frames must not go backwards");
        lastFrame = e.frame;
        if (w.size() < 3) return fail("expected <frame> <verb> <object> ...");
        const std::string& verb = w[1];
        e.object = w[2];
        if (verb == "click" || verb == "press" || verb == "release") {
            e.verb = verb == "click" ? InputEvent::Verb::Click
                     : verb == "press" ? InputEvent::Verb::Press
                                       : InputEvent::Verb::Release;
            if (w.size() != 3) return fail(verb + " takes only the button's object");
        } else if (verb == "call") {
            e.verb = InputEvent::Verb::Call;
            if (w.size() < 4 || w.size() > 5) return fail("call <object> <Entry> [argument]");
            e.name = w[3];
            if (w.size() == 5) e.argument = ToArgument(w[4]);
        } else if (verb == "action") {
            e.verb = InputEvent::Verb::Action;
            if (w.size() < 4 || w.size() > 6) return fail("action <object> <Action> [x [y]]");
            e.name = w[3];
            if (w.size() >= 5 && !ToFloat(w[4], e.value.x)) return fail("x must be a number");
            if (w.size() == 6 && !ToFloat(w[5], e.value.y)) return fail("y must be a number");
        } else {
            return fail("unknown verb '" + verb + "'");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open input script " + path;
        return std::nullopt;
    }
    std::string text(kMaxScriptBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = "input script " + path + " is larger than 1 MiB";
        return std::nullopt;
    }
    auto script = Parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

std::span<const InputEvent> InputScript::EventsAt(long frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    std::size_t end = next_;
    while (end < events_.size() && events_[end].frame == frame) ++end;
    std::span<const InputEvent> due(events_.data() + next_, end - next_);
    next_ = end;
    return due;
}
