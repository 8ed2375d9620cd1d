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
//
// A controller is not changed once an animator plays it: its animators share
// what is worked out from it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ControllerPlan.h"
#include "platform/animation/ParameterBits.h"
#include "platform/animation/ParameterName.h"
#include "platform/core/Component.h"

namespace engine {

// On a line of its own: see plan_.
class alignas(64) Animator final : public Component {
    // Read by every SetBool, so first: they lie in the object's first line (the serial in
    // the bytes Component leaves at its end), and a frame's unchanged SetBool calls read
    // no other line of it.
    std::uint32_t planSerial_;  // plan_->serial, so that a slot is checked without the plan
    std::shared_ptr<ControllerPlan> plan_;
    ParameterBits bools_;

public:
    // A boolean that game code sets every frame, found by name once for each plan it
    // meets (a change of controller changes the plan): an unchanged SetBool by slot reads
    // the slot and this animator's first line only. One slot may serve many animators (a
    // behaviour type's, kept beside its code), and finds its name again when the next
    // animator plays another plan. The name is kept by address: a literal.
    class BoolSlot {
    public:
        constexpr explicit BoolSlot(const char* name) : name_(name) {}

    private:
        friend class Animator;
        const char* name_;
        std::uint32_t plan_ = 0;  // serial of the plan index_ belongs to; 0: none yet
        std::int32_t index_ = 0;
        std::uint64_t bit_ = 0;  // ParameterBits::BitOf(index_)
    };

    Animator();
    ~Animator() override;

    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& Controller() const;

    // Inline, so that a name written in the code has its key made when compiled.
    void SetTrigger(std::string_view name) { SetTrigger(ParameterName(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterName(name)); }
    // Set every frame by the game, nearly always to the value it has: a name that lies
    // in its own bucket costs a lookup in the shared plan and a compare. Always inline,
    // so that the key of a name written in the code is made when compiled.
    [[gnu::always_inline]] void SetBool(std::string_view name, bool value) {
        const int i = plan_->bools.AtHome(ParameterName(name));
        if (i < 0) return SetBoolAway(name, value);
        if (bools_.Set(i, value)) Unsettle();
    }
    [[gnu::always_inline]] void SetBool(BoolSlot& slot, bool value) {
        if (slot.plan_ != planSerial_) Find(slot);
        if (slot.bit_ ? bools_.SetBit(slot.bit_, value) : bools_.Set(slot.index_, value)) Unsettle();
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
    using Clock = AnimationSystem::Clock;
    using Flags = AnimationSystem::Flags;

    void SetTrigger(const ParameterName& name);
    void ResetTrigger(const ParameterName& name);
    // The name is passed on as it came, so that the inline lookup keeps its key in registers.
    void SetBoolAway(std::string_view name, bool value);
    // Points the slot at its name's index in the plan played now, adding the name as SetBool does.
    void Find(BoolSlot& slot);
    bool GetBool(const ParameterName& name) const;
    bool IsTriggerSet(const ParameterName& name) const;

    // The clock lies in the system's list once awake, here before.
    Clock& clock() { return system_ ? system_->clocks_[slot_] : own_; }
    const Clock& clock() const { return system_ ? system_->clocks_[slot_] : own_; }
    Flags& flags() { return system_ ? system_->flags_[slot_] : ownFlags_; }
    // A parameter changed: the next frame looks for a transition again.
    void Unsettle();
    // A plan that names may be added to (not the empty one an animator starts with).
    ControllerPlan& NamingPlan();
    // Moves the parameters' values, and the trigger history, to another plan's indices.
    void UsePlan(std::shared_ptr<ControllerPlan> plan);

    // One frame of the state machine: due events, transitions, time, transitions.
    void Advance(float seconds);
    void Enter(int state);
    bool TakeTransitions();
    bool Run(float seconds);
    bool FireDueEvents();
    int FindTransition() const;
    void NoteWhatIsDue();

    AnimationSystem* system_ = nullptr;  // once awake
    std::size_t slot_ = 0;               // in the system's list
    Clock own_;
    Flags ownFlags_;
    // Orders the system's list as the animators were made.
    std::uint64_t serial_;
    static inline std::uint64_t nextSerial_ = 0;

    AnimatorControllerRef controller_;
    const AnimatorController::State* here_ = nullptr;  // the current state, while there is a controller
    int current_ = -1;
    float firedUpTo_ = -1;       // events at times up to this have fired in the current round
    std::uint32_t entries_ = 0;  // bumped on every state entry; events check it to notice re-entry
    ParameterBits triggers_;
    // The triggers set, as indices in a ring: a trigger set every frame costs a store,
    // and names are only looked up when the history is read.
    std::array<int, kKeptTriggers> ring_{};
    std::size_t ringStart_ = 0, ringCount_ = 0;
};

}  // namespace engine
