#pragma once
// A widget callback bound in a scene: an entry point by name on a target object,
// with at most one argument. A callback that binds no argument of its own gets
// the widget's value instead (a toggle's new state, a held button's press).
#include <string>

#include "platform/binding/Argument.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

struct Callback {
    Ref<GameObject> target;
    std::string component;  // type name; empty: every component of the target with the entry
    std::string entry;
    Argument argument;

    // Calls the entry point through the engine's type registry. A target that is
    // gone is skipped quietly (its object was destroyed); false when nothing ran.
    bool Invoke(const Argument& widgetValue = {}) const;
};

}  // namespace engine
