/*
 * Tests the reader that turns a JSON document into an AnimatorController. One test feeds it a
 * document using every part of the form and checks the states, events and transitions that result.
 * The other runs a table of malformed documents, each of which must be refused with
 * std::invalid_argument and a message naming the path of the offending key. Together they pin down
 * the defaults, the types of event arguments and the rules that link transitions to states.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorControllerReader.h"

using namespace engine;
using nlohmann::json;

namespace {

TEST(AnimatorControllerReader, ReadsEveryPartOfTheForm) {
    const AnimatorController c = AnimatorControllerReader::Read(json::parse(R"({
      "states": [
        {"name": "Appear", "length": 0.5, "events": [
          {"time": 0, "function": "Begin"},
          {"time": 0.1, "function": "Flag", "argument": false},
          {"time": 0.2, "function": "Count", "argument": -3},
          {"time": 0.3, "function": "Scale", "argument": 2.0},
          {"time": 0.5, "function": "PlayClip", "argument": "Boing"}]},
        {"name": "Idle", "length": 1, "loop": true}
      ],
      "transitions": [
        {"from": "Appear", "to": "Idle", "exitTime": true, "bools": {"ready": true, "hurt": false}},
        {"from": "*", "to": "Appear", "trigger": "Again"}
      ]
    })"));
    ASSERT_EQ(c.states.size(), 2u);
    EXPECT_EQ(c.defaultState, "Appear") << "the first state when none is named";
    // A state does not loop unless its "loop" key says so.
    EXPECT_FALSE(c.states[0].loop);
    EXPECT_TRUE(c.states[1].loop);
    EXPECT_FLOAT_EQ(c.states[1].length, 1.0f);

    const auto& ev = c.states[0].events;
    ASSERT_EQ(ev.size(), 5u);
    // An event without an argument holds monostate, which keeps it distinct from one whose
    // argument is false or zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ev[0].argument));
    EXPECT_EQ(ev[1].argument, Argument(false));
    // Comparing with an Argument checks the type as well as the value: a whole number must arrive
    // as an int, not as a float.
    EXPECT_EQ(ev[2].argument, Argument(-3));
    EXPECT_EQ(ev[3].argument, Argument(2.0f)) << "a number written with a point is a float";
    EXPECT_EQ(ev[4].argument, Argument(std::string("Boing")));
    EXPECT_FLOAT_EQ(ev[4].time, 0.5f);
    EXPECT_EQ(ev[4].function, "PlayClip");

    ASSERT_EQ(c.transitions.size(), 2u);
    const auto& exit = c.transitions[0];
    EXPECT_EQ(exit.from, "Appear");
    EXPECT_TRUE(exit.exitTime);
    EXPECT_TRUE(exit.trigger.empty());
    ASSERT_EQ(exit.conditions.size(), 2u);
    // Looks at each condition by name, so the test does not depend on the order in which the
    // reader stores them.
    for (const auto& cond : exit.conditions) EXPECT_EQ(cond.value, cond.parameter == "ready");
    EXPECT_TRUE(c.transitions[1].from.empty()) << "\"*\" reads as any state";
    EXPECT_EQ(c.transitions[1].trigger, "Again");
}

struct BadDocument {
    const char* key;  // the message names it
    const char* json;
};

class AnimatorControllerReaderRefuses : public testing::TestWithParam<BadDocument> {};

TEST_P(AnimatorControllerReaderRefuses, NamingTheBadKey) {
    const json doc = json::parse(GetParam().json);
    try {
        AnimatorControllerReader::Read(doc);
        // Reached only if Read accepted the document. An exception of another type is not caught
        // below and fails the test too.
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        // The leading space and the trailing colon make the whole path match: a message about
        // "states[0].name" does not satisfy a case that expects "states".
        EXPECT_NE(message.find(std::string(" ") + GetParam().key + ":"), std::string::npos) << message;
    }
}

// These fragments have no outer braces, so a case can join them with further keys through adjacent
// string literals. This one has a single state, A, which does not loop.
#define S1 R"("states": [{"name": "A", "length": 1}])"
// Adds the looping state L, for the rules that depend on looping or need a transition between two
// different states.
#define S2 R"("states": [{"name": "A", "length": 1}, {"name": "L", "length": 1, "loop": true}])"

// Each document breaks one rule. Event times must lie within the state's length, so 1.5 is refused
// in a state of length 1, and they must not go backwards, as 0.5 then 0.2 does. Whole-number
// arguments must fit an int, which 3000000000 exceeds. Unknown keys such as "lenght" are refused,
// not ignored. The name "*" is reserved because transitions use it for any state. A transition
// needs something to fire it, one from a state to itself needs a trigger, and exit time cannot be
// used from the looping state L.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerReaderRefuses,
    testing::Values(
        BadDocument{"(top)", "[1, 2]"}, BadDocument{"states", "{}"}, BadDocument{"states", R"({"states": []})"},
        BadDocument{"state", R"({"state": [], )" S1 "}"}, BadDocument{"states[0]", R"({"states": ["A"]})"},
        BadDocument{"states[0].name", R"({"states": [{"length": 1}]})"},
        BadDocument{"states[0].name", R"({"states": [{"name": "*", "length": 1}]})"},
        BadDocument{"states[1].name", R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]})"},
        BadDocument{"states[0].length", R"({"states": [{"name": "A", "length": "1"}]})"},
        BadDocument{"states[0].length", R"({"states": [{"name": "A", "length": -0.5}]})"},
        BadDocument{"states[0].lenght", R"({"states": [{"name": "A", "length": 1, "lenght": 1}]})"},
        BadDocument{"states[0].loop", R"({"states": [{"name": "A", "length": 1, "loop": 1}]})"},
        BadDocument{"states[0].events", R"({"states": [{"name": "A", "length": 1, "events": {}}]})"},
        BadDocument{"states[0].events[0].time",
                    R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "function": "F"}]}]})"},
        BadDocument{"states[0].events[1].time",
                    R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "function": "F"},
                                                                       {"time": 0.2, "function": "G"}]}]})"},
        BadDocument{"states[0].events[0].function",
                    R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0}]}]})"},
        BadDocument{
            "states[0].events[0].argument",
            R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "function": "F", "argument": [1]}]}]})"},
        BadDocument{
            "states[0].events[0].argument",
            R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "function": "F", "argument": 3000000000}]}]})"},
        BadDocument{"states[0].events[0].when",
                    R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "function": "F", "when": 1}]}]})"},
        BadDocument{"defaultState", "{" S1 R"(, "defaultState": "B"})"},
        BadDocument{"defaultState", "{" S1 R"(, "defaultState": 0})"},
        BadDocument{"transitions", "{" S1 R"(, "transitions": {}})"},
        BadDocument{"transitions[0].from", "{" S1 R"(, "transitions": [{"to": "A", "trigger": "T"}]})"},
        BadDocument{"transitions[0].from", "{" S1 R"(, "transitions": [{"from": "B", "to": "A", "trigger": "T"}]})"},
        BadDocument{"transitions[0].to", "{" S1 R"(, "transitions": [{"from": "A", "to": "B", "trigger": "T"}]})"},
        BadDocument{"transitions[0].trigger", "{" S1 R"(, "transitions": [{"from": "A", "to": "A", "trigger": ""}]})"},
        BadDocument{"transitions[0].trigger",
                    "{" S1 R"(, "transitions": [{"from": "A", "to": "A", "exitTime": true}]})"},
        BadDocument{"transitions[0]", "{" S2 R"(, "transitions": [{"from": "A", "to": "L"}]})"},
        BadDocument{"transitions[0].bools", "{" S2 R"(, "transitions": [{"from": "A", "to": "L", "bools": ["x"]}]})"},
        BadDocument{"transitions[0].bools.isRunning",
                    "{" S2 R"(, "transitions": [{"from": "A", "to": "L", "bools": {"isRunning": 1}}]})"},
        BadDocument{"transitions[0].exitTime",
                    "{" S2 R"(, "transitions": [{"from": "L", "to": "A", "exitTime": true}]})"},
        BadDocument{"transitions[0].exitTime",
                    "{" S2 R"(, "transitions": [{"from": "A", "to": "L", "exitTime": "yes"}]})"},
        BadDocument{"transitions[0].after", "{" S2 R"(, "transitions": [{"from": "A", "to": "L", "after": 1}]})"}));

#undef S1
#undef S2

}  // namespace
