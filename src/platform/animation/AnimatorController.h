#pragma once
// An authored animation state machine, shared by every animator that plays it.
// States have a length and may loop; transitions lead from one state (or from
// any state) to another on a trigger, on boolean conditions and/or when a
// non-looping state has played to its end; events call entry points by name at
// times within a state.
#include <memory>
#include <string>
#include <vector>

#include "platform/binding/Argument.h"

namespace engine {

struct AnimatorController {
    struct Event {
        float time = 0;  // seconds into the state, 0..length
        std::string function;
        Argument argument;
    };
    struct State {
        std::string name;
        float length = 0;  // seconds
        bool loop = false;
        std::vector<Event> events;  // in order of time
    };
    struct Condition {
        std::string parameter;  // a boolean
        bool value = true;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::string trigger;  // empty: no trigger needed; a taken transition consumes it
        std::vector<Condition> conditions;
        bool exitTime = false;  // only once the (non-looping) state has reached its end
    };

    std::vector<State> states;
    std::string defaultState;
    // Checked in this order; the first whose conditions hold is taken.
    std::vector<Transition> transitions;
    // The sprite each state shows on entry, by state index (kept apart so that
    // states stay four-part records); a missing or empty entry leaves it as it is.
    std::vector<std::string> sprites;

    const std::string& SpriteOf(int state) const;

    // Index of the state of that name, or -1.
    int FindState(const std::string& name) const;
    // Throws std::invalid_argument naming the first thing that does not fit.
    void Validate() const;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
