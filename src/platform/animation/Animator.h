#pragma once
// Sprite animation driven by named triggers and booleans through an authored
// state machine (AnimatorController); states fire events that call entry points
// by name on the behaviours of this object. Switching the component off
// (SetEnabled(false)) stops it in its current pose.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

struct AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& Controller() const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Every trigger ever set on this animator, in order (tests and the runner read it).
    const std::vector<std::string>& TriggerHistory() const;
    // Name of the current state ("" without a controller).
    const std::string& CurrentState() const;
    // Seconds spent in the current state.
    float StateTime() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
