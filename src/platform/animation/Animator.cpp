#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {
namespace {

// Guards against chains of states that lead on at once (zero-length states).
constexpr int kMaxTransitionsPerFrame = 32;
// A looping state shorter than a frame fires its events this many rounds at most.
constexpr int kMaxRoundsPerFrame = 16;

const std::string kNoState;

// Where an animator starts: it names nothing, so lookups find nothing, and the first
// name to be added moves it to a plan of its engine's. Held without an owner.
const std::shared_ptr<ControllerPlan>& NoPlan() {
    static ControllerPlan none;
    static const std::shared_ptr<ControllerPlan> plan(std::shared_ptr<ControllerPlan>{}, &none);
    return plan;
}

}  // namespace

Animator::Animator() : planSerial_(NoPlan()->serial), plan_(NoPlan()), serial_(nextSerial_++) {}

Animator::~Animator() {
    if (system_) system_->Remove(slot_);
}

void Animator::Awake() { engine().System<AnimationSystem>().Add(*this); }

void Animator::OnEnable() { flags().playing = true; }

void Animator::OnDisable() {
    flags().playing = false;
    clock().Stir();
}

void Animator::OnDestroy() {}

void Animator::SetController(AnimatorControllerRef controller) {
    if (controller) controller->Validate();
    UsePlan(engine().System<AnimationSystem>().PlanFor(controller));
    controller_ = std::move(controller);
    ++entries_;
    Clock& c = clock();
    flags().still = false;
    c.Stir();
    if (!controller_) {
        current_ = -1;
        here_ = nullptr;
        c.time = 0;
        return;
    }
    const AnimatorController& ctl = *controller_;
    // The default state's events at time 0 fire with the first frame, once behaviours exist.
    Enter(ctl.FindState(ctl.defaultState));
}

const AnimatorControllerRef& Animator::Controller() const { return controller_; }

void Animator::UsePlan(std::shared_ptr<ControllerPlan> plan) {
    if (plan == plan_) return;
    ControllerPlan& from = *plan_;
    const auto carry = [&](const ParameterTable& names, ParameterTable& into, ParameterBits& values) {
        ParameterBits moved;
        values.ForEachTrue([&](int i) { moved.Set(into.FindOrAdd(ParameterName(names.Name(i))), true); });
        values = std::move(moved);
    };
    carry(from.bools, plan->bools, bools_);
    carry(from.triggers, plan->triggers, triggers_);
    for (std::size_t i = 0; i < ringCount_; ++i) {
        int& kept = ring_[(ringStart_ + i) % kKeptTriggers];
        kept = plan->triggers.FindOrAdd(ParameterName(from.triggers.Name(kept)));
    }
    plan_ = std::move(plan);
    planSerial_ = plan_->serial;
}

ControllerPlan& Animator::NamingPlan() {
    if (plan_ == NoPlan()) {
        plan_ = engine().System<AnimationSystem>().PlanFor(nullptr);
        planSerial_ = plan_->serial;
    }
    return *plan_;
}

void Animator::Unsettle() {
    flags().settled = false;
    clock().Stir();
}

void Animator::SetTrigger(const ParameterName& name) {
    const int index = NamingPlan().triggers.FindOrAdd(name);
    triggers_.Set(index, true);
    Unsettle();
    if (ringCount_ < kKeptTriggers) {
        ring_[(ringStart_ + ringCount_++) % kKeptTriggers] = index;
    } else {
        ring_[ringStart_] = index;  // over the oldest
        ringStart_ = (ringStart_ + 1) % kKeptTriggers;
    }
}

void Animator::ResetTrigger(const ParameterName& name) {
    // Clearing a trigger can only hold a transition back: a settled animator stays so.
    if (const int i = plan_->triggers.Find(name); i >= 0) triggers_.Set(i, false);
}

bool Animator::IsTriggerSet(const ParameterName& name) const {
    const int i = plan_->triggers.Find(name);
    return i >= 0 && triggers_.Get(i);
}

void Animator::SetBoolAway(std::string_view name, bool value) {
    if (bools_.Set(NamingPlan().bools.FindOrAdd(ParameterName(name)), value)) Unsettle();
}

void Animator::Find(BoolSlot& slot) {
    slot.index_ = NamingPlan().bools.FindOrAdd(ParameterName(slot.name_));
    slot.bit_ = ParameterBits::BitOf(slot.index_);
    slot.plan_ = planSerial_;
}

bool Animator::GetBool(const ParameterName& name) const {
    const int i = plan_->bools.Find(name);
    return i >= 0 && bools_.Get(i);
}

std::vector<std::string> Animator::TriggerHistory() const {
    std::vector<std::string> history;
    history.reserve(ringCount_);
    for (std::size_t i = 0; i < ringCount_; ++i)
        history.push_back(plan_->triggers.Name(ring_[(ringStart_ + i) % kKeptTriggers]));
    return history;
}

const std::string& Animator::CurrentState() const {
    if (!controller_ || current_ < 0) return kNoState;
    return controller_->states[static_cast<std::size_t>(current_)].name;
}

float Animator::StateTime() const { return clock().time; }

void Animator::Advance(float seconds) {
    // Until this step has run whole, every frame takes it.
    flags().still = false;
    clock().Stir();
    if (!controller_ || !(seconds > 0)) return;
    if (!FireDueEvents()) return;
    if (!TakeTransitions()) return;
    if (!Run(seconds)) return;
    if (!TakeTransitions()) return;
    NoteWhatIsDue();
}

// After a whole step, the events due up to the current time have fired: the next
// thing that can happen is the next event, or the state's end (a loop's new round,
// or what exit-time transitions wait for); until then, while no parameter changes,
// a frame only moves the clock.
void Animator::NoteWhatIsDue() {
    const AnimatorController::State& here = *here_;
    Clock& c = clock();
    Flags& f = flags();
    // A chain of transitions cut short by the frame's limit leaves it unsettled: the next frame goes on.
    if (!f.settled) return;
    if (!(here.length > 0) || (!here.loop && c.time >= here.length)) {
        f.still = true;
        return;
    }
    float until = here.length;
    for (const auto& e : here.events)
        if (e.time > firedUpTo_) {
            until = std::min(until, e.time);
            break;
        }
    c.quietUntil = until;
}

void Animator::Enter(int state) {
    current_ = state;
    here_ = &controller_->states[static_cast<std::size_t>(state)];
    Clock& c = clock();
    c.time = 0;
    firedUpTo_ = -1;
    ++entries_;
    Unsettle();
    const std::string& sprite = controller_->SpriteOf(state);
    if (!sprite.empty())
        if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

int Animator::FindTransition() const {
    const ControllerPlan& plan = *plan_;
    const AnimatorController::State& here = *here_;
    const float time = clock().time;
    for (std::size_t i = 0; i < plan.rules.size(); ++i) {
        const ControllerPlan::Rule& r = plan.rules[i];
        if (r.from >= 0 && r.from != current_) continue;
        // Without a trigger, an any-state transition would restart its target every frame.
        if (r.from < 0 && r.to == current_ && r.trigger < 0) continue;
        if (r.trigger >= 0 && !triggers_.Get(r.trigger)) continue;
        if (r.exitTime && (here.loop || time < here.length)) continue;
        bool hold = true;
        for (std::uint32_t k = 0; k < r.conditionCount && hold; ++k) {
            const auto& [index, value] = plan.conditions[r.firstCondition + k];
            hold = bools_.Get(index) == value;
        }
        if (hold) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::TakeTransitions() {
    if (flags().settled) return true;
    for (int hop = 0; hop < kMaxTransitionsPerFrame; ++hop) {
        const int i = FindTransition();
        if (i < 0) {
            flags().settled = true;
            return true;
        }
        const ControllerPlan::Rule& r = plan_->rules[static_cast<std::size_t>(i)];
        if (r.trigger >= 0) triggers_.Set(r.trigger, false);
        Enter(r.to);
        if (!FireDueEvents()) return false;
    }
    return true;
}

bool Animator::Run(float seconds) {
    const AnimatorController::State& here = *here_;
    if (here.length <= 0) return true;
    Clock& c = clock();
    if (!here.loop) {
        // Reaching the end is what exit-time transitions wait for.
        if (c.time + seconds >= here.length && c.time < here.length) Unsettle();
        c.time = std::min(c.time + seconds, here.length);
        return FireDueEvents();
    }
    float t = c.time + seconds;
    for (int round = 0; t >= here.length; ++round) {
        if (round == kMaxRoundsPerFrame) {
            t = std::fmod(t, here.length);
            break;
        }
        clock().time = here.length;
        if (!FireDueEvents()) return false;
        t -= here.length;
        clock().time = 0;
        firedUpTo_ = -1;
    }
    clock().time = t;
    return FireDueEvents();
}

bool Animator::FireDueEvents() {
    const float from = firedUpTo_;
    const float to = clock().time;
    firedUpTo_ = to;
    if (!(to > from)) return true;
    const auto& events = here_->events;
    // Events are in order of time: skip to the first one after `from`.
    std::size_t next = 0;
    while (next < events.size() && events[next].time <= from) ++next;
    if (next == events.size() || events[next].time > to) return true;
    // Handlers may swap the controller; this copy keeps the events being sent alive.
    const AnimatorControllerRef hold = controller_;
    const std::uint32_t entry = entries_;
    auto& registry = engine().System<TypeRegistry>();
    for (; next < events.size() && events[next].time <= to; ++next) {
        const auto& e = events[next];
        registry.SendMessage(gameObject(), e.function, e.argument);
        // A handler that switched the animation off, re-entered or replaced it ends this frame's step.
        if (entries_ != entry || !IsEnabled() || !gameObject().ActiveInHierarchy()) return false;
    }
    return true;
}

}  // namespace engine
