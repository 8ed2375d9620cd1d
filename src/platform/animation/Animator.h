#pragma once
// Sprite animation driven by named triggers and booleans through an authored
// state machine (AnimatorController); states fire events that call entry points
// by name on the behaviours of this object. Switching the component off
// (SetEnabled(false)) stops it in its current pose. A state may name a sprite
// that the object's sprite renderer shows when the state is entered.
//
// Events and switched-off behaviours: an event reaches only the behaviours of
// the object that are switched on. A switched-off behaviour misses it, as it
// misses its per-frame calls; switched on again, it hears the next event that
// comes. An event that no behaviour takes writes a warning line.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/ParameterName.h"
#include "platform/animation/ParameterTable.h"
#include "platform/core/Component.h"

namespace engine {

class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& Controller() const;

    // Inline, so that a name written in the code has its key made when compiled.
    void SetTrigger(std::string_view name) { SetTrigger(ParameterName(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterName(name)); }
    // Set every frame by the game, nearly always to the value it has: a name that lies
    // in its own bucket costs a lookup and a compare.
    void SetBool(std::string_view name, bool value) {
        const int i = bools_.AtHome(ParameterName(name));
        if (i < 0) return SetBoolAway(name, value);
        if (bools_.Set(i, value)) settled_ = false;
    }
    bool GetBool(std::string_view name) const { return GetBool(ParameterName(name)); }
    // Whether the trigger is set and not yet consumed by a transition.
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(ParameterName(name)); }
    // The most recent triggers set on this animator (at most kKeptTriggers), oldest
    // first, as a copy; tests read it.
    static constexpr std::size_t kKeptTriggers = 64;
    std::vector<std::string> TriggerHistory() const;
    // Name of the current state ("" without a controller).
    const std::string& CurrentState() const;
    // Seconds into the current state: within the current round of a looping one,
    // held at the end of a non-looping one.
    float StateTime() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Advances by real time instead of scaled time, so it plays on while the game is
    // paused (a pause panel opening at time scale 0).
    bool unscaledTime = false;

private:
    friend class AnimationSystem;
    struct State;

    void SetTrigger(const ParameterName& name);
    void ResetTrigger(const ParameterName& name);
    // The name is passed on as it came, so that the inline lookup keeps its key in registers.
    void SetBoolAway(std::string_view name, bool value);
    bool GetBool(const ParameterName& name) const;
    bool IsTriggerSet(const ParameterName& name) const;

    // A frame in which nothing is due (no event, no end of the state, no transition)
    // only moves the clock; any other takes the full step.
    void Tick(float seconds) {
        const float t = time_ + seconds;
        if (settled_) {
            if (t < quietUntil_) {
                time_ = t;
                return;
            }
            if (still_) return;
        }
        Advance(seconds);
    }
    // One frame of the state machine: due events, transitions, time, transitions.
    void Advance(float seconds);
    void Enter(int state);
    bool TakeTransitions();
    bool Run(float seconds);
    bool FireDueEvents();
    int FindTransition() const;
    void NoteWhatIsDue();

    // The playing state, read every frame, lies here; parameters and rules in state_.
    bool playing_ = false;  // awake, switched on and on an active object (OnEnable to OnDisable)
    AnimatorControllerRef controller_;
    const AnimatorController::State* here_ = nullptr;  // the current state, while there is a controller
    int current_ = -1;
    float time_ = 0;
    float firedUpTo_ = -1;       // events at times up to this have fired in the current round
    std::uint32_t entries_ = 0;  // bumped on every state entry; events check it to notice re-entry
    // No transition can be taken, and nothing a transition reads (state, time at
    // the end of the state, parameters) has changed since that was found.
    bool settled_ = false;
    // While settled: the clock may run on alone while it stays below quietUntil_ (the
    // next event's time or the state's end); a still animator's clock stands (a state
    // of no length, or one that has played to its end and does not loop).
    bool still_ = false;
    float quietUntil_ = -std::numeric_limits<float>::infinity();
    ParameterTable bools_;
    std::unique_ptr<State> state_;
};

}  // namespace engine
