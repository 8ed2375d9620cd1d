#pragma once
// A plain-text script of input for the runner: one event per line,
//   <frame> <verb> <object> [more]
// verbs:
//   click <button-object>            clicks the engine::Button on the object
//   press <button-object>            presses it down (hold)
//   release <button-object>          lets it go
//   call <object> <Entry> [arg]      calls an entry point by name (arg: true/false, whole number,
//                                    number with a '.', anything else a string)
//   action <object> <Action> [x [y]] delivers an input action (OnMove with (x, y), ...)
//   load <N>                         asks the engine to load scene build index N
//   expect scene|levels|gems|deaths <N>
//                                    checks the active scene / completed levels / gems / deaths
//   expect log <text>                checks that some log line so far contains the text
// Blank lines and lines starting with '#' are skipped. Events run before their frame.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/binding/Argument.h"
#include "platform/core/Math.h"

struct InputEvent {
    enum class Verb { Click, Press, Release, Call, Action, Load, Expect };
    enum class Check { Scene, Levels, Gems, Deaths, Log };
    long frame = 0;
    Verb verb = Verb::Click;
    std::string object;
    std::string name;  // entry point or action
    engine::Argument argument;
    engine::Vec2 value{};
    Check check = Check::Scene;
    long number = 0;   // scene to load, or the count an expect line wants
    std::string text;  // what an expect log line looks for
    int line = 0;
    std::string source;  // the line as written, for messages
};

class InputScript {
public:
    // Parses the text; on a bad line returns nullopt with error naming the line.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // The events of this frame, in file order; frames are asked in rising order.
    std::span<const InputEvent> EventsAt(long frame);
    const std::vector<InputEvent>& Events() const { return events_; }

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};
