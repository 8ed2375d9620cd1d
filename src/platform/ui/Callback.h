#pragma once
// A widget callback bound in a scene: an entry point by name on a target object,
// with at most one argument. When the callback passes a value of its own (a
// toggle's state, a held button's press), that value is the argument instead.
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
};

}  // namespace engine
