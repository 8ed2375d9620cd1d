#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// Parameters of one kind (booleans or triggers) by name; keys and values lie in one
// small array apart from the names, so that a lookup and its write read it alone.
class ParameterTable {
public:
    // Index of the parameter, or -1.
    int Find(const ParameterName& name) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].key == name.key && (name.key.IsExact() || names_[i] == name.text)) return static_cast<int>(i);
        return -1;
    }
    int FindOrAdd(const ParameterName& name) {
        if (const int i = Find(name); i >= 0) return i;
        slots_.push_back({name.key, false});
        names_.emplace_back(name.text);
        return static_cast<int>(slots_.size() - 1);
    }
    bool Get(int i) const { return slots_[static_cast<std::size_t>(i)].value; }
    // Whether the value changed.
    bool Set(int i, bool value) {
        bool& held = slots_[static_cast<std::size_t>(i)].value;
        if (held == value) return false;
        held = value;
        return true;
    }

private:
    struct Slot {
        ParameterName::Key key;
        bool value;
    };
    std::vector<Slot> slots_;
    std::vector<std::string> names_;
};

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

    ParameterTable bools;
    ParameterTable triggers;
    std::vector<Rule> rules;
    std::vector<std::pair<int, bool>> conditions;  // bool index, required value
    std::vector<std::string> history;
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
            s.conditions.emplace_back(s.bools.FindOrAdd(ParameterName(cond.parameter)), cond.value);
        s.rules.push_back(r);
    }
    // The default state's events at time 0 fire with the first frame, once behaviours exist.
    Enter(c.FindState(c.defaultState));
}

const AnimatorControllerRef& Animator::Controller() const { return controller_; }

void Animator::SetTrigger(const ParameterName& name) {
    State& s = *state_;
    s.triggers.Set(s.triggers.FindOrAdd(name), true);
    settled_ = false;
    if (s.history.size() < kKeptTriggers) {
        s.history.emplace_back(name.text);
    } else {
        // Recycles the oldest string, so a full history does not allocate.
        std::rotate(s.history.begin(), s.history.begin() + 1, s.history.end());
        s.history.back().assign(name.text);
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

void Animator::SetBool(const ParameterName& name, bool value) {
    State& s = *state_;
    if (s.bools.Set(s.bools.FindOrAdd(name), value)) settled_ = false;
}

bool Animator::GetBool(const ParameterName& name) const {
    const int i = state_->bools.Find(name);
    return i >= 0 && state_->bools.Get(i);
}

const std::vector<std::string>& Animator::TriggerHistory() const { return state_->history; }

const std::string& Animator::CurrentState() const {
    if (!controller_ || current_ < 0) return kNoState;
    return controller_->states[static_cast<std::size_t>(current_)].name;
}

float Animator::StateTime() const { return time_; }

void Animator::Advance(float seconds) {
    if (!controller_ || !(seconds > 0)) return;
    if (!FireDueEvents()) return;
    if (!TakeTransitions()) return;
    if (!Run(seconds)) return;
    TakeTransitions();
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
            hold = s.bools.Get(index) == value;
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
