/*
 * Turns parsed JSON into an AnimatorController in two stages. While reading, each value is checked
 * by itself for kind, range and unknown keys, and the path to it, such as
 * states[1].events[0].time, is built up and handed down so that Fail can name it. Once everything
 * is read, Validate checks what involves several values at once, such as transition targets and
 * event times against a state's length. A failure at either stage throws, so the caller gets a
 * complete controller or none.
 */
#include "platform/animation/AnimatorControllerReader.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& key, const std::string& what) {
    throw std::invalid_argument("animator controller: " + key + ": " + what);
}

// At the top level the parent is empty and no dot is put in front: "" and "states" give "states",
// while "states[0]" and "name" give "states[0].name".
std::string Key(const std::string& parent, const std::string& key) { return parent.empty() ? key : parent + "." + key; }

std::string Item(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Checks only the kind and the key names; whether a key is present and what it holds is left to
// Required, Optional and the readers of single values.
void ExpectObject(const json& v, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!v.is_object()) Fail(where.empty() ? "(top)" : where, "expected an object");
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) Fail(Key(where, key), "unknown key");
    }
}

// The pointer leads into the object itself and is good only as long as that is. A key holding null
// counts as present and gives a pointer to the null value, not nullptr.
const json* Optional(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& Required(const json& object, const std::string& where, const char* key) {
    const json* v = Optional(object, key);
    if (!v) Fail(Key(where, key), "missing");
    return *v;
}

std::string ReadName(const json& v, const std::string& key) {
    // The kind is tested first because get_ref throws the library's own exception on a value that
    // is not a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(key, "expected a non-empty string");
    return v.get<std::string>();
}

float ReadSeconds(const json& v, const std::string& key) {
    if (!v.is_number()) Fail(key, "expected a number of seconds");
    // Read as a double so that the range is checked before narrowing: 1e39 is finite here but
    // beyond what a float holds.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max()) Fail(key, "expected a number >= 0");
    return static_cast<float>(d);
}

bool ReadBool(const json& v, const std::string& key) {
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

// The JSON kind decides the kind of the argument: 3 becomes an int, 3.0 a float. null gives a
// default Argument, the same as leaving the key out.
Argument ReadArgument(const json& v, const std::string& key) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return v.get<std::string>();
    // This has to come before the signed case, because is_number_integer is true for unsigned
    // values too. Read as int64, 18446744073709551615 would turn into -1 and pass the range check
    // there.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Fail(key, "whole number out of range");
        return static_cast<int>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            Fail(key, "whole number out of range");
        return static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(key, "number out of range");
        return static_cast<float>(d);
    }
    Fail(key, "expected true, false, a number or a string");
}

AnimatorController::Event ReadEvent(const json& v, const std::string& where) {
    ExpectObject(v, where, {"time", "function", "argument"});
    AnimatorController::Event e;
    e.time = ReadSeconds(Required(v, where, "time"), Key(where, "time"));
    e.function = ReadName(Required(v, where, "function"), Key(where, "function"));
    if (const json* a = Optional(v, "argument")) e.argument = ReadArgument(*a, Key(where, "argument"));
    return e;
}

AnimatorController::State ReadState(const json& v, const std::string& where) {
    ExpectObject(v, where, {"name", "length", "loop", "events", "sprite"});
    AnimatorController::State s;
    s.name = ReadName(Required(v, where, "name"), Key(where, "name"));
    // A state of this name could not be told from any state in a transition's "from".
    if (s.name == AnimatorControllerReader::kAnyState) Fail(Key(where, "name"), "'*' stands for any state");
    s.length = ReadSeconds(Required(v, where, "length"), Key(where, "length"));
    if (const json* loop = Optional(v, "loop")) s.loop = ReadBool(*loop, Key(where, "loop"));
    if (const json* events = Optional(v, "events")) {
        const std::string key = Key(where, "events");
        if (!events->is_array()) Fail(key, "expected a list");
        // The order of the list is kept, not sorted; Validate later refuses events whose times go
        // backwards.
        for (std::size_t i = 0; i < events->size(); ++i) s.events.push_back(ReadEvent((*events)[i], Item(key, i)));
    }
    return s;
}

AnimatorController::Transition ReadTransition(const json& v, const std::string& where) {
    ExpectObject(v, where, {"from", "to", "trigger", "bools", "exitTime"});
    AnimatorController::Transition t;
    t.from = ReadName(Required(v, where, "from"), Key(where, "from"));
    // An empty from is how Transition marks any state. ReadName has already refused an empty
    // string in the JSON, so "*" is the one way to get it.
    if (t.from == AnimatorControllerReader::kAnyState) t.from.clear();
    t.to = ReadName(Required(v, where, "to"), Key(where, "to"));
    if (const json* trigger = Optional(v, "trigger")) t.trigger = ReadName(*trigger, Key(where, "trigger"));
    if (const json* bools = Optional(v, "bools")) {
        const std::string key = Key(where, "bools");
        if (!bools->is_object()) Fail(key, "expected an object of names and true or false");
        for (const auto& [name, value] : bools->items()) {
            if (name.empty()) Fail(key, "a bool needs a name");
            t.conditions.push_back({name, ReadBool(value, Key(key, name))});
        }
    }
    if (const json* exitTime = Optional(v, "exitTime")) t.exitTime = ReadBool(*exitTime, Key(where, "exitTime"));
    return t;
}

}  // namespace

AnimatorController AnimatorControllerReader::Read(const json& value, bool named) {
    // The asset's "name" is let through only when the caller says it is there; otherwise it is
    // refused like any unknown key.
    if (named)
        ExpectObject(value, "", {"name", "defaultState", "states", "transitions"});
    else
        ExpectObject(value, "", {"defaultState", "states", "transitions"});
    AnimatorController c;
    const json& states = Required(value, "", "states");
    // The default state below takes states.front(), which needs at least one state.
    if (!states.is_array() || states.empty()) Fail("states", "expected a list of at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        c.states.push_back(ReadState(states[i], Item("states", i)));
        if (const json* sprite = Optional(states[i], "sprite")) {
            // Grows the list only when a state has a sprite, filling the gap with empty names: if
            // only state 2 has one, sprites becomes "", "" and that name. States after the last
            // sprite get no entry, which SpriteOf answers with an empty name.
            c.sprites.resize(c.states.size());
            c.sprites.back() = ReadName(*sprite, Key(Item("states", i), "sprite"));
        }
    }
    if (const json* d = Optional(value, "defaultState"))
        c.defaultState = ReadName(*d, "defaultState");
    else
        c.defaultState = c.states.front().name;
    if (const json* transitions = Optional(value, "transitions")) {
        if (!transitions->is_array()) Fail("transitions", "expected a list");
        for (std::size_t i = 0; i < transitions->size(); ++i)
            c.transitions.push_back(ReadTransition((*transitions)[i], Item("transitions", i)));
    }
    // Runs last because transitions and defaultState may name any state in the list, wherever it
    // stands.
    c.Validate();
    return c;
}

}  // namespace engine
