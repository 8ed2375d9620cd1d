/*
 * Turns script text into a list of events ordered by frame, then hands them out frame by frame.
 * Load reads the file and passes its text to Parse, which splits each line into words, checks them
 * against the verb and stops at the first bad line. Parse refuses frames that go backwards, and
 * EventsAt depends on that order: it moves a single cursor forward through the list, so an event
 * is handed out at most once.
 */
#include "runner/InputScript.h"

#include <cstdint>
#include <sstream>

#include "platform/storage/FileSystem.h"
#include "runner/NumberText.h"

namespace {

constexpr std::size_t kMaxScriptBytes = 1 << 20;

using number_text::ToFloat;
using number_text::ToLong;

// The order of the tests decides the type: 7 becomes an int, 7.5 a float, and 3000000000, too big
// for an int and without a dot, stays a string. So does 1e3, since only text with a '.' is tried
// as a float.
engine::Argument ToArgument(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    long l = 0;
    if (ToLong(s, l) && l >= INT32_MIN && l <= INT32_MAX) return static_cast<int>(l);
    float f = 0;
    if (s.find('.') != std::string::npos && ToFloat(s, f)) return f;
    return s;
}

struct Word {
    std::string text;
    std::size_t end;  // offset just past the word in its line
};

std::vector<Word> SplitWords(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string::npos) break;
        std::size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string::npos) end = line.size();
        words.push_back({line.substr(i, end - i), end});
        i = end;
    }
    return words;
}

std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::optional<InputEvent::Check> CheckNamed(const std::string& name) {
    using Check = InputEvent::Check;
    if (name == "scene") return Check::Scene;
    if (name == "levels") return Check::Levels;
    if (name == "gems") return Check::Gems;
    if (name == "deaths") return Check::Deaths;
    if (name == "log") return Check::Log;
    return std::nullopt;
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
        const std::vector<Word> words = SplitWords(line);
        std::vector<std::string> w;
        for (const Word& word : words) w.push_back(word.text);
        // The empty test has to come first: w[0] exists only on a line that has words.
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        InputEvent e;
        e.line = number;
        e.source = Trimmed(line);
        if (!ToLong(w[0], e.frame) || e.frame < 1) return fail("a frame number of 1 or more comes first");
        // Equal frames pass, so several events can share a frame and keep their file order.
        if (e.frame < lastFrame) return fail("frames must not go backwards");
        lastFrame = e.frame;
        if (w.size() < 3) return fail("expected <frame> <verb> <object> ...");
        const std::string& verb = w[1];
        e.object = w[2];
        if (verb == "click" || verb == "press" || verb == "release") {
            e.verb = verb == "click"   ? InputEvent::Verb::Click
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
        } else if (verb == "load") {
            e.verb = InputEvent::Verb::Load;
            e.object.clear();
            // The upper bound keeps the number within int, the type Runner::Apply casts it to.
            if (w.size() != 3 || !ToLong(w[2], e.number) || e.number < 0 || e.number > INT32_MAX)
                return fail("load <build index of 0 or more>");
        } else if (verb == "expect") {
            e.verb = InputEvent::Verb::Expect;
            e.object.clear();
            auto check = CheckNamed(w[2]);
            if (!check) return fail("expect scene|levels|gems|deaths <number>, or expect log <text>");
            e.check = *check;
            if (e.check == InputEvent::Check::Log) {
                if (w.size() < 4) return fail("expect log <text>");
                // Cut from the raw line rather than joined from the words, so spacing inside the
                // text survives. In "5 expect log Save file" the third word ends at offset 12, and
                // what follows is trimmed at its two ends only.
                e.text = Trimmed(line.substr(words[2].end));
            } else if (w.size() != 4 || !ToLong(w[3], e.number) || e.number < 0) {
                return fail("expect " + w[2] + " <whole number of 0 or more>");
            }
        } else {
            return fail("unknown verb '" + verb + "'");
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    auto bytes = engine::FileSystem::ReadAll(path, kMaxScriptBytes, error);
    if (!bytes) {
        error = "cannot read the input script: " + error;
        return std::nullopt;
    }
    auto script = Parse(std::string(bytes->begin(), bytes->end()), error);
    if (!script) error = path + ": " + error;
    return script;
}

// With events at frames 3, 3 and 7, asking for 3 returns two and leaves the cursor on the third;
// asking for 4 then returns an empty span. Events of frames that were never asked for are passed
// over for good. The span points into events_, so it holds only while that vector is unchanged.
std::span<const InputEvent> InputScript::EventsAt(long frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    std::size_t end = next_;
    while (end < events_.size() && events_[end].frame == frame) ++end;
    std::span<const InputEvent> due(events_.data() + next_, end - next_);
    next_ = end;
    return due;
}
