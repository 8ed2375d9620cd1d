#pragma once
// An animation that rests in a looping "Idle" until `trigger`, then plays a
// one-shot state of `length` seconds whose event at its end calls `entry`: the
// shape of the hit, splash and prepare animations of the small hazards.
#include <memory>
#include <string>

#include "platform/animation/AnimatorController.h"

namespace enemies_testing {

inline engine::AnimatorControllerRef OneShotAnimation(const std::string& trigger, float length,
                                                      const std::string& entry) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorController::State idle;
    idle.name = "Idle";
    idle.length = 1.0f;
    idle.loop = true;
    engine::AnimatorController::State oneShot;
    oneShot.name = "OneShot";
    oneShot.length = length;
    oneShot.events.push_back({length, entry, {}});
    c->states.push_back(idle);
    c->states.push_back(oneShot);
    c->defaultState = "Idle";
    c->transitions.push_back({"Idle", "OneShot", trigger, {}, false});
    c->transitions.push_back({"OneShot", "Idle", "", {}, true});
    c->Validate();
    return c;
}

}  // namespace enemies_testing
