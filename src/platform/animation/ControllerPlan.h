#pragma once
// What every animator that plays one controller shares: the controller's transitions
// with their names resolved to indices, and the names of the parameters set on any of
// those animators, each at the index under which every one of them keeps its value.
// A name that the controller does not read is added when first set, so the names a
// game sets each frame are found in one table, warm from its other animators.
// Made by the animation system, one per controller (and one for animators without).
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/ParameterTable.h"

namespace engine {

struct ControllerPlan {
    struct Rule {
        int from = -1;  // -1: any state
        int to = 0;
        int trigger = -1;  // -1: none needed
        bool exitTime = false;
        std::uint32_t firstCondition = 0;
        std::uint32_t conditionCount = 0;
    };

    ControllerPlan() = default;
    explicit ControllerPlan(const AnimatorController& controller);
    // Numbers the plans as they are made, from 1, so that one made where another was is
    // still told apart: slots found in a plan check it.
    const std::uint32_t serial = ++lastSerial_;

    ParameterTable bools;
    ParameterTable triggers;
    std::vector<Rule> rules;                       // in the controller's order of transitions
    std::vector<std::pair<int, bool>> conditions;  // bool index, required value

private:
    static inline std::uint32_t lastSerial_ = 0;
};

}  // namespace engine
