/*
 * Resolves a controller's transitions into rules made of indices, entering trigger and condition
 * names into the parameter tables as they come up.
 */
#include "platform/animation/ControllerPlan.h"

namespace engine {

ControllerPlan::ControllerPlan(const AnimatorController& c) {
    rules.reserve(c.transitions.size());
    for (const auto& t : c.transitions) {
        Rule r;
        // FindState also gives -1 for an unknown name, which would read as any state, so the
        // controller must have passed Validate.
        r.from = t.from.empty() ? -1 : c.FindState(t.from);
        r.to = c.FindState(t.to);
        r.trigger = t.trigger.empty() ? -1 : triggers.FindOrAdd(ParameterName(t.trigger));
        r.exitTime = t.exitTime;
        // Conditions of all rules lie end to end in one list: a rule with two and then one with
        // one get first 0, count 2 and first 2, count 1.
        r.firstCondition = static_cast<std::uint32_t>(conditions.size());
        r.conditionCount = static_cast<std::uint32_t>(t.conditions.size());
        for (const auto& cond : t.conditions)
            conditions.emplace_back(bools.FindOrAdd(ParameterName(cond.parameter)), cond.value);
        rules.push_back(r);
    }
}

}  // namespace engine
