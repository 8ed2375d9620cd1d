#include "platform/animation/Animator.h"

#include <algorithm>
#include <array>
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

}  // namespace

struct Animator::State {
    // A transition with its names resolved to indices into this animator's parameters.
    struct Rule {
        int from = -1;  // -1: any state
        int to = 0;
        int trigger = -1;  // -1: none needed
        bool exitTime = false;
        std::uint32_t firstCondition = 0;
        std::uint32_t conditionCount = 0;
    };

    ParameterTable triggers;
    std::vector<Rule> rules;
    std::vector<std::pair<int, bool>> conditions;  // bool index, required value
    // The triggers set, as indices in a ring: a trigger set every frame costs a store,
    // and names are only looked up when the history is read.
    std::array<int, kKeptTriggers> ring{};
    std::size_t ringStart = 0, ringCount = 0;
};

Animator::Animator() : state_(std::make_unique<State>()) {}
Animator::~Animator() = default;

void Animator::Awake() { engine().System<AnimationSystem>(); }

void Animator::OnEnable() { playing_ = true; }

void Animator::OnDisable() { playing_ = false; }

void Animator::OnDestroy() {}

void Animator::SetController(AnimatorControllerRef controller) {
    State& s = *state_;
    if (controller) controller->Validate();
    s.rules.clear();
    s.conditions.clear();
    controller_ = std::move(controller);
    ++entries_;
    still_ = false;
    quietUntil_ = -std::numeric_limits<float>::infinity();
    if (!controller_) {
        current_ = -1;
        here_ = nullptr;
        time_ = 0;
        return;
    }
    const AnimatorController& c = *controller_;
    for (const auto& t : c.transitions) {
        State::Rule r;
        r.from = t.from.empty() ? -1 : c.FindState(t.from);
        r.to = c.FindState(t.to);
        r.trigger = t.trigger.empty() ? -1 : s.triggers.FindOrAdd(ParameterName(t.trigger));
        r.exitTime = t.exitTime;
        r.firstCondition = static_cast<std::uint32_t>(s.conditions.size());
        r.conditionCount = static_cast<std::uint32_t>(t.conditions.size());
        for (const auto& cond : t.conditions)
            s.conditions.emplace_back(bools_.FindOrAdd(ParameterName(cond.parameter)), cond.value);
        s.rules.push_back(r);
    }
    // The default state's events at time 0 fire with the first frame, once behaviours exist.
    Enter(c.FindState(c.defaultState));
}

const AnimatorControllerRef& Animator::Controller() const { return controller_; }

void Animator::SetTrigger(const ParameterName& name) {
    State& s = *state_;
    const int index = s.triggers.FindOrAdd(name);
    s.triggers.Set(index, true);
    settled_ = false;
    if (s.ringCount < kKeptTriggers) {
        s.ring[(s.ringStart + s.ringCount++) % kKeptTriggers] = index;
    } else {
        s.ring[s.ringStart] = index;  // over the oldest
        s.ringStart = (s.ringStart + 1) % kKeptTriggers;
    }
}

void Animator::ResetTrigger(const ParameterName& name) {
    State& s = *state_;
    // Clearing a trigger can only hold a transition back: a settled animator stays so.
    if (const int i = s.triggers.Find(name); i >= 0) s.triggers.Set(i, false);
}

bool Animator::IsTriggerSet(const ParameterName& name) const {
    const int i = state_->triggers.Find(name);
    return i >= 0 && state_->triggers.Get(i);
}

void Animator::SetBoolAway(std::string_view name, bool value) {
    if (bools_.Set(bools_.FindOrAdd(ParameterName(name)), value)) settled_ = false;
}

bool Animator::GetBool(const ParameterName& name) const {
    const int i = bools_.Find(name);
    return i >= 0 && bools_.Get(i);
}

std::vector<std::string> Animator::TriggerHistory() const {
    const State& s = *state_;
    std::vector<std::string> history;
    history.reserve(s.ringCount);
    for (std::size_t i = 0; i < s.ringCount; ++i)
        history.push_back(s.triggers.Name(s.ring[(s.ringStart + i) % kKeptTriggers]));
    return history;
}

const std::string& Animator::CurrentState() const {
    if (!controller_ || current_ < 0) return kNoState;
    return controller_->states[static_cast<std::size_t>(current_)].name;
}

float Animator::StateTime() const { return time_; }

void Animator::Advance(float seconds) {
    // Until this step has run whole, every frame takes it.
    still_ = false;
    quietUntil_ = -std::numeric_limits<float>::infinity();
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
    if (!(here.length > 0) || (!here.loop && time_ >= here.length)) {
        still_ = true;
        return;
    }
    float until = here.length;
    for (const auto& e : here.events)
        if (e.time > firedUpTo_) {
            until = std::min(until, e.time);
            break;
        }
    quietUntil_ = until;
}

void Animator::Enter(int state) {
    current_ = state;
    here_ = &controller_->states[static_cast<std::size_t>(state)];
    time_ = 0;
    firedUpTo_ = -1;
    ++entries_;
    settled_ = false;
    const std::string& sprite = controller_->SpriteOf(state);
    if (!sprite.empty())
        if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

int Animator::FindTransition() const {
    const State& s = *state_;
    const AnimatorController::State& here = *here_;
    for (std::size_t i = 0; i < s.rules.size(); ++i) {
        const State::Rule& r = s.rules[i];
        if (r.from >= 0 && r.from != current_) continue;
        // Without a trigger, an any-state transition would restart its target every frame.
        if (r.from < 0 && r.to == current_ && r.trigger < 0) continue;
        if (r.trigger >= 0 && !s.triggers.Get(r.trigger)) continue;
        if (r.exitTime && (here.loop || time_ < here.length)) continue;
        bool hold = true;
        for (std::uint32_t c = 0; c < r.conditionCount && hold; ++c) {
            const auto& [index, value] = s.conditions[r.firstCondition + c];
            hold = bools_.Get(index) == value;
        }
        if (hold) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::TakeTransitions() {
    State& s = *state_;
    if (settled_) return true;
    for (int hop = 0; hop < kMaxTransitionsPerFrame; ++hop) {
        const int i = FindTransition();
        if (i < 0) {
            settled_ = true;
            return true;
        }
        const State::Rule& r = s.rules[static_cast<std::size_t>(i)];
        if (r.trigger >= 0) s.triggers.Set(r.trigger, false);
        Enter(r.to);
        if (!FireDueEvents()) return false;
    }
    return true;
}

bool Animator::Run(float seconds) {
    const AnimatorController::State& here = *here_;
    if (here.length <= 0) return true;
    if (!here.loop) {
        // Reaching the end is what exit-time transitions wait for.
        if (time_ + seconds >= here.length && time_ < here.length) settled_ = false;
        time_ = std::min(time_ + seconds, here.length);
        return FireDueEvents();
    }
    float t = time_ + seconds;
    for (int round = 0; t >= here.length; ++round) {
        if (round == kMaxRoundsPerFrame) {
            t = std::fmod(t, here.length);
            break;
        }
        time_ = here.length;
        if (!FireDueEvents()) return false;
        t -= here.length;
        time_ = 0;
        firedUpTo_ = -1;
    }
    time_ = t;
    return FireDueEvents();
}

bool Animator::FireDueEvents() {
    const float from = firedUpTo_;
    const float to = time_;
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
