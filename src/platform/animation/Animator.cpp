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

// Parameters of one kind (booleans or triggers) by name; the keys lie apart from
// the values and names, so that a lookup reads one small array.
class ParameterTable {
public:
    // Index of the parameter, or -1.
    int Find(const ParameterName& name) const {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == name.key && (name.key.IsExact() || names_[i] == name.text)) return static_cast<int>(i);
        return -1;
    }
    int FindOrAdd(const ParameterName& name) {
        if (const int i = Find(name); i >= 0) return i;
        keys_.push_back(name.key);
        names_.emplace_back(name.text);
        values_.push_back(false);
        return static_cast<int>(keys_.size() - 1);
    }
    bool Get(int i) const { return values_[static_cast<std::size_t>(i)] != 0; }
    // Whether the value changed.
    bool Set(int i, bool value) {
        auto& v = values_[static_cast<std::size_t>(i)];
        if ((v != 0) == value) return false;
        v = value;
        return true;
    }

private:
    std::vector<ParameterName::Key> keys_;
    std::vector<std::string> names_;
    std::vector<unsigned char> values_;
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

    AnimatorControllerRef controller;
    ParameterTable bools;
    ParameterTable triggers;
    std::vector<Rule> rules;
    std::vector<std::pair<int, bool>> conditions;  // bool index, required value
    std::vector<std::string> history;
    int current = -1;
    const AnimatorController::State* here = nullptr;  // the current state, while there is a controller
    float time = 0;
    float firedUpTo = -1;       // events at times up to this have fired in the current round
    std::uint32_t entries = 0;  // bumped on every state entry; events check it to notice re-entry
    // No transition can be taken, and nothing a transition reads (state, time at
    // the end of the state, parameters) has changed since that was found.
    bool settled = false;
};

Animator::Animator() : state_(std::make_unique<State>()) {}
Animator::~Animator() = default;

void Animator::Awake() { engine().System<AnimationSystem>(); }

void Animator::OnDestroy() {}

void Animator::SetController(AnimatorControllerRef controller) {
    State& s = *state_;
    if (controller) controller->Validate();
    s.rules.clear();
    s.conditions.clear();
    s.controller = std::move(controller);
    ++s.entries;
    if (!s.controller) {
        s.current = -1;
        s.here = nullptr;
        s.time = 0;
        return;
    }
    const AnimatorController& c = *s.controller;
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

const AnimatorControllerRef& Animator::Controller() const { return state_->controller; }

void Animator::SetTrigger(const ParameterName& name) {
    State& s = *state_;
    s.triggers.Set(s.triggers.FindOrAdd(name), true);
    s.settled = false;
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
    if (s.bools.Set(s.bools.FindOrAdd(name), value)) s.settled = false;
}

bool Animator::GetBool(const ParameterName& name) const {
    const int i = state_->bools.Find(name);
    return i >= 0 && state_->bools.Get(i);
}

const std::vector<std::string>& Animator::TriggerHistory() const { return state_->history; }

const std::string& Animator::CurrentState() const {
    const State& s = *state_;
    if (!s.controller || s.current < 0) return kNoState;
    return s.controller->states[static_cast<std::size_t>(s.current)].name;
}

float Animator::StateTime() const { return state_->time; }

void Animator::Advance(float seconds) {
    State& s = *state_;
    if (!s.controller || !(seconds > 0)) return;
    if (!FireDueEvents()) return;
    if (!TakeTransitions()) return;
    if (!Run(seconds)) return;
    TakeTransitions();
}

void Animator::Enter(int state) {
    State& s = *state_;
    s.current = state;
    s.here = &s.controller->states[static_cast<std::size_t>(state)];
    s.time = 0;
    s.firedUpTo = -1;
    ++s.entries;
    s.settled = false;
    const std::string& sprite = s.controller->SpriteOf(state);
    if (!sprite.empty())
        if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

int Animator::FindTransition() const {
    const State& s = *state_;
    const AnimatorController::State& here = *s.here;
    for (std::size_t i = 0; i < s.rules.size(); ++i) {
        const State::Rule& r = s.rules[i];
        if (r.from >= 0 && r.from != s.current) continue;
        // Without a trigger, an any-state transition would restart its target every frame.
        if (r.from < 0 && r.to == s.current && r.trigger < 0) continue;
        if (r.trigger >= 0 && !s.triggers.Get(r.trigger)) continue;
        if (r.exitTime && (here.loop || s.time < here.length)) continue;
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
    if (s.settled) return true;
    for (int hop = 0; hop < kMaxTransitionsPerFrame; ++hop) {
        const int i = FindTransition();
        if (i < 0) {
            s.settled = true;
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
    State& s = *state_;
    const AnimatorController::State& here = *s.here;
    if (here.length <= 0) return true;
    if (!here.loop) {
        // Reaching the end is what exit-time transitions wait for.
        if (s.time + seconds >= here.length && s.time < here.length) s.settled = false;
        s.time = std::min(s.time + seconds, here.length);
        return FireDueEvents();
    }
    float t = s.time + seconds;
    for (int round = 0; t >= here.length; ++round) {
        if (round == kMaxRoundsPerFrame) {
            t = std::fmod(t, here.length);
            break;
        }
        s.time = here.length;
        if (!FireDueEvents()) return false;
        t -= here.length;
        s.time = 0;
        s.firedUpTo = -1;
    }
    s.time = t;
    return FireDueEvents();
}

bool Animator::FireDueEvents() {
    State& s = *state_;
    const float from = s.firedUpTo;
    const float to = s.time;
    s.firedUpTo = to;
    if (!(to > from)) return true;
    const auto& events = s.here->events;
    // Events are in order of time: skip to the first one after `from`.
    std::size_t next = 0;
    while (next < events.size() && events[next].time <= from) ++next;
    if (next == events.size() || events[next].time > to) return true;
    // Handlers may swap the controller; this copy keeps the events being sent alive.
    const AnimatorControllerRef hold = s.controller;
    const std::uint32_t entry = s.entries;
    auto& registry = engine().System<TypeRegistry>();
    for (; next < events.size() && events[next].time <= to; ++next) {
        const auto& e = events[next];
        registry.SendMessage(gameObject(), e.function, e.argument);
        // A handler that switched the animation off, re-entered or replaced it ends this frame's step.
        if (s.entries != entry || !IsEnabled() || !gameObject().ActiveInHierarchy()) return false;
    }
    return true;
}

}  // namespace engine
