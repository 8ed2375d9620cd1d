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

using Params = std::vector<std::pair<std::string, bool>>;

int Find(const Params& params, std::string_view name) {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].first == name) return static_cast<int>(i);
    return -1;
}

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
    Params bools;
    Params triggers;
    std::vector<Rule> rules;
    std::vector<std::pair<int, bool>> conditions;  // bool index, required value
    std::vector<std::string> history;
    int current = -1;
    float time = 0;
    float firedUpTo = -1;       // events at times up to this have fired in the current round
    std::uint32_t entries = 0;  // bumped on every state entry; events check it to notice re-entry
};

Animator::Animator() : state_(std::make_unique<State>()) {}
Animator::~Animator() = default;

void Animator::Awake() { engine().System<AnimationSystem>(); }

void Animator::OnDestroy() {}

int Animator::FindOrAdd(Params& params, std::string_view name) {
    int i = Find(params, name);
    if (i >= 0) return i;
    params.emplace_back(std::string(name), false);
    return static_cast<int>(params.size() - 1);
}

void Animator::SetController(AnimatorControllerRef controller) {
    State& s = *state_;
    if (controller) controller->Validate();
    s.rules.clear();
    s.conditions.clear();
    s.controller = std::move(controller);
    ++s.entries;
    if (!s.controller) {
        s.current = -1;
        s.time = 0;
        return;
    }
    const AnimatorController& c = *s.controller;
    for (const auto& t : c.transitions) {
        State::Rule r;
        r.from = t.from.empty() ? -1 : c.FindState(t.from);
        r.to = c.FindState(t.to);
        r.trigger = t.trigger.empty() ? -1 : FindOrAdd(s.triggers, t.trigger);
        r.exitTime = t.exitTime;
        r.firstCondition = static_cast<std::uint32_t>(s.conditions.size());
        r.conditionCount = static_cast<std::uint32_t>(t.conditions.size());
        for (const auto& cond : t.conditions) s.conditions.emplace_back(FindOrAdd(s.bools, cond.parameter), cond.value);
        s.rules.push_back(r);
    }
    // The default state's events at time 0 fire with the first frame, once behaviours exist.
    Enter(c.FindState(c.defaultState));
}

const AnimatorControllerRef& Animator::Controller() const { return state_->controller; }

void Animator::SetTrigger(std::string_view name) {
    State& s = *state_;
    s.triggers[static_cast<std::size_t>(FindOrAdd(s.triggers, name))].second = true;
    if (s.history.size() < kKeptTriggers) {
        s.history.emplace_back(name);
    } else {
        // Recycles the oldest string, so a full history does not allocate.
        std::rotate(s.history.begin(), s.history.begin() + 1, s.history.end());
        s.history.back().assign(name);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    State& s = *state_;
    if (int i = Find(s.triggers, name); i >= 0) s.triggers[static_cast<std::size_t>(i)].second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Find(state_->triggers, name);
    return i >= 0 && state_->triggers[static_cast<std::size_t>(i)].second;
}

void Animator::SetBool(std::string_view name, bool value) {
    State& s = *state_;
    s.bools[static_cast<std::size_t>(FindOrAdd(s.bools, name))].second = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Find(state_->bools, name);
    return i >= 0 && state_->bools[static_cast<std::size_t>(i)].second;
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
    // Events may swap the controller; this copy keeps the one being read alive.
    const AnimatorControllerRef hold = s.controller;
    if (!FireDueEvents()) return;
    if (!TakeTransitions()) return;
    if (!Run(seconds)) return;
    TakeTransitions();
}

void Animator::Enter(int state) {
    State& s = *state_;
    s.current = state;
    s.time = 0;
    s.firedUpTo = -1;
    ++s.entries;
    const std::string& sprite = s.controller->SpriteOf(state);
    if (!sprite.empty())
        if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

int Animator::FindTransition() const {
    const State& s = *state_;
    const AnimatorController::State& here = s.controller->states[static_cast<std::size_t>(s.current)];
    for (std::size_t i = 0; i < s.rules.size(); ++i) {
        const State::Rule& r = s.rules[i];
        if (r.from >= 0 && r.from != s.current) continue;
        // Without a trigger, an any-state transition would restart its target every frame.
        if (r.from < 0 && r.to == s.current && r.trigger < 0) continue;
        if (r.trigger >= 0 && !s.triggers[static_cast<std::size_t>(r.trigger)].second) continue;
        if (r.exitTime && (here.loop || s.time < here.length)) continue;
        bool hold = true;
        for (std::uint32_t c = 0; c < r.conditionCount && hold; ++c) {
            const auto& [index, value] = s.conditions[r.firstCondition + c];
            hold = s.bools[static_cast<std::size_t>(index)].second == value;
        }
        if (hold) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::TakeTransitions() {
    State& s = *state_;
    for (int hop = 0; hop < kMaxTransitionsPerFrame; ++hop) {
        const int i = FindTransition();
        if (i < 0) return true;
        const State::Rule& r = s.rules[static_cast<std::size_t>(i)];
        if (r.trigger >= 0) s.triggers[static_cast<std::size_t>(r.trigger)].second = false;
        Enter(r.to);
        if (!FireDueEvents()) return false;
    }
    return true;
}

bool Animator::Run(float seconds) {
    State& s = *state_;
    const AnimatorController::State& here = s.controller->states[static_cast<std::size_t>(s.current)];
    if (here.length <= 0) return true;
    if (!here.loop) {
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
    const std::uint32_t entry = s.entries;
    const auto& events = s.controller->states[static_cast<std::size_t>(s.current)].events;
    if (events.empty()) return true;
    auto& registry = engine().System<TypeRegistry>();
    for (const auto& e : events) {
        if (e.time <= from || e.time > to) continue;
        registry.SendMessage(gameObject(), e.function, e.argument);
        // A handler that switched the animation off, re-entered or replaced it ends this frame's step.
        if (s.entries != entry || !IsEnabled() || !gameObject().ActiveInHierarchy()) return false;
    }
    return true;
}

}  // namespace engine
