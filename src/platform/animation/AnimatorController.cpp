/*
 * Looks up parts of a controller and checks that they fit together. Transitions and defaultState
 * refer to states by name, so FindState, a linear search from the front, turns a name into an
 * index, and Validate leans on it for uniqueness as well as existence. Validate changes nothing
 * and throws through Fail at the first thing wrong. It goes through the states first, so the
 * checks on transitions can count on state names that are unique and not empty.
 */
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument("animator controller: " + where + ": " + what);
}

std::string At(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

}  // namespace

const std::string& AnimatorController::SpriteOf(int state) const {
    static const std::string none;
    // A negative state wraps to a huge index here, so the test of its sign below comes before any
    // use of i.
    const auto i = static_cast<std::size_t>(state);
    return state >= 0 && i < sprites.size() ? sprites[i] : none;
}

int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Every object copied with an animator checks its controller again: the places named
// in a message are spelled out only once something is wrong.
void AnimatorController::Validate() const {
    if (states.empty()) Fail("states", "at least one state is needed");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        const auto where = [&](const std::string& field) { return At("states", i) + field; };
        if (s.name.empty()) Fail(where(".name"), "must not be empty");
        // FindState gives the first match, so a repeated name is caught at its second place: with
        // equal names at 0 and 2, i = 2 finds 0.
        if (FindState(s.name) != static_cast<int>(i)) Fail(where(".name"), "'" + s.name + "' is used twice");
        if (!std::isfinite(s.length) || s.length < 0) Fail(where(".length"), "must be a number of seconds >= 0");
        for (std::size_t e = 0; e < s.events.size(); ++e) {
            const Event& ev = s.events[e];
            const auto evWhere = [&](const char* field) { return where("." + At("events", e)) + field; };
            // NaN compares false with everything, so isfinite has to catch it. Both ends are
            // allowed: a state of length 0 can still have an event at time 0.
            if (!std::isfinite(ev.time) || ev.time < 0 || ev.time > s.length)
                Fail(evWhere(".time"), "must lie within the state's length");
            if (ev.function.empty()) Fail(evWhere(".function"), "must not be empty");
            // Equal times pass, so several events may share one moment.
            if (e > 0 && ev.time < s.events[e - 1].time)
                Fail(evWhere(".time"), "events must be listed in order of time");
        }
    }
    if (FindState(defaultState) < 0) Fail("defaultState", "'" + defaultState + "' is not a state");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const Transition& t = transitions[i];
        const auto where = [&](const std::string& field) { return At("transitions", i) + field; };
        // -1 stands for any state here; the check for a looping state below then has no single
        // state to look at and is passed over.
        const int from = t.from.empty() ? -1 : FindState(t.from);
        if (!t.from.empty() && from < 0) Fail(where(".from"), "'" + t.from + "' is not a state");
        if (FindState(t.to) < 0) Fail(where(".to"), "'" + t.to + "' is not a state");
        if (t.trigger.empty() && t.conditions.empty() && !t.exitTime)
            Fail(where(""), "needs a trigger, a bool condition or exitTime");
        // t.to is known to name a state by now, so an empty from never equals it.
        if (t.from == t.to && t.trigger.empty()) Fail(where(".trigger"), "a state leading to itself needs a trigger");
        if (t.exitTime && from >= 0 && states[static_cast<std::size_t>(from)].loop)
            Fail(where(".exitTime"), "state '" + t.from + "' loops and never ends");
        for (std::size_t c = 0; c < t.conditions.size(); ++c)
            if (t.conditions[c].parameter.empty()) Fail(where("." + At("bools", c)), "a bool needs a name");
    }
}

}  // namespace engine
