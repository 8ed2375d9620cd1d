/*
 * Pins down two parsers, one for input scripts and one for the runner's arguments; each gives back
 * a result or fills in an error message. Accepted scripts are checked field by field on their
 * events, then by asking for the events frame by frame. Rejected input sits in tables whose rows
 * are parsed one by one. The messages are compared whole, so new wording in a parser needs the
 * same change here.
 */
#include <gtest/gtest.h>

#include "runner/InputScript.h"
#include "runner/RunnerOptions.h"

namespace {

// Ten lines go in and eight events come out: the comment and the blank line give none, yet they
// are no error.
TEST(InputScript, ParsesEveryVerbAndTypesCallArguments) {
    std::string error;
    auto script = InputScript::Parse(
        "# demo\n"
        "\n"
        "10 click QuitYes\n"
        "12 press RightButton\n"
        "30 release RightButton\n"
        "31 call Player Jump true\n"
        "31 call Changer LoadScene 4\n"
        "32 call Changer FadeOutMusic MainTheme\n"
        "33 call Player SetSpeed 2.5\n"
        "40 action Player Move -1 0.5\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->Events();
    // The checks below index up to e[7], so a wrong count has to end the test here.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].verb, InputEvent::Verb::Click);
    EXPECT_EQ(e[0].object, "QuitYes");
    EXPECT_EQ(e[1].verb, InputEvent::Verb::Press);
    EXPECT_EQ(e[2].verb, InputEvent::Verb::Release);
    // The script does not state an argument's type, so the parser tells it from the spelling: true
    // is a bool, 4 an int, 2.5 a float and a word such as MainTheme a string.
    EXPECT_EQ(e[3].argument, engine::Argument(true));
    EXPECT_EQ(e[4].argument, engine::Argument(4));
    EXPECT_EQ(e[5].argument, engine::Argument(std::string("MainTheme")));
    EXPECT_EQ(e[6].argument, engine::Argument(2.5f));
    EXPECT_EQ(e[7].verb, InputEvent::Verb::Action);
    EXPECT_EQ(e[7].name, "Move");
    // The numbers after the action's name are x and then y.
    EXPECT_EQ(e[7].value, engine::Vec2(-1, 0.5f));
}

TEST(InputScript, ParsesLoadsAndExpectations) {
    std::string error;
    auto script = InputScript::Parse(
        "90 load 4\n"
        "100 expect scene 4\n"
        "100 expect levels 1\n"
        "100 expect gems 0\n"
        "100 expect deaths 2\n"
        "200  expect   log  Player   died twice \r\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->Events();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].verb, InputEvent::Verb::Load);
    EXPECT_EQ(e[0].number, 4);
    using Check = InputEvent::Check;
    const Check checks[] = {Check::Scene, Check::Levels, Check::Gems, Check::Deaths, Check::Log};
    const long numbers[] = {4, 1, 0, 2};
    // Event 0 is the load, so check i belongs to event i + 1. The log check carries text instead
    // of a number, which is why numbers has four entries and the last round skips it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e[i + 1].verb, InputEvent::Verb::Expect);
        EXPECT_EQ(e[i + 1].check, checks[i]);
        if (i < 4) {
            EXPECT_EQ(e[i + 1].number, numbers[i]);
        }
    }
    // The text keeps its inner spacing: it is matched as written.
    EXPECT_EQ(e[5].text, "Player   died twice");
    // The source keeps the spacing between words but loses the space and carriage return at the
    // end, so scripts with Windows line ends read the same.
    EXPECT_EQ(e[5].source, "200  expect   log  Player   died twice");
    // Lines are counted from 1, as in the error messages.
    EXPECT_EQ(e[5].line, 6);
}

// Frames are asked for in rising order, as in a run. Frames without events give an empty result,
// events of one frame keep their order in the script, and passing over frame 4 does not disturb
// the event of frame 5.
TEST(InputScript, HandsOutEachFramesEventsOnce) {
    std::string error;
    auto script = InputScript::Parse("2 click A\n2 click B\n5 click C\n", error);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->EventsAt(1).empty());
    auto two = script->EventsAt(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].object, "B");
    EXPECT_TRUE(script->EventsAt(3).empty());
    EXPECT_EQ(script->EventsAt(5).size(), 1u);
    EXPECT_TRUE(script->EventsAt(6).empty());
}

TEST(InputScript, BadLinesNameTheLine) {
    // Frames start at 1 and may repeat, as two clicks on frame 2 do above, but 3 after 5 is
    // refused. A number must fill its whole word: 2x is an error and is not read as 2. The word
    // nan is refused too, although functions such as strtod accept it.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x click A\n", "line 1: a frame number of 1 or more comes first"},
        {"0 click A\n", "line 1: a frame number of 1 or more comes first"},
        {"5 click A\n3 click B\n", "line 2: frames must not go backwards"},
        {"5 jump A\n", "line 1: unknown verb 'jump'"},
        {"5 click\n", "line 1: expected <frame> <verb> <object> ..."},
        {"5 click A B\n", "line 1: click takes only the button's object"},
        {"5 call A\n", "line 1: call <object> <Entry> [argument]"},
        {"5 action P Move x\n", "line 1: x must be a number"},
        {"5 action P Move 1 nan\n", "line 1: y must be a number"},
        {"5 load\n", "line 1: expected <frame> <verb> <object> ..."},
        {"5 load -1\n", "line 1: load <build index of 0 or more>"},
        {"5 load 2x\n", "line 1: load <build index of 0 or more>"},
        {"5 load 2 3\n", "line 1: load <build index of 0 or more>"},
        {"5 expect coins 3\n", "line 1: expect scene|levels|gems|deaths <number>, or expect log <text>"},
        {"5 expect gems\n", "line 1: expect gems <whole number of 0 or more>"},
        {"5 expect deaths -1\n", "line 1: expect deaths <whole number of 0 or more>"},
        {"5 expect scene 1 2\n", "line 1: expect scene <whole number of 0 or more>"},
        {"5 expect log\n", "line 1: expect log <text>"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by the row before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(RunnerOptions, ParsesAndRejectsArguments) {
    std::string error;
    // The list starts with the first option; no program name stands in front.
    auto o = RunnerOptions::Parse({"--frames", "120", "--data-dir", "d", "--script", "s.txt", "--content", "c"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->content, "c");

    // An option at the end of the list has no value, while an empty string is a value that
    // --data-dir refuses. The ranges differ at zero: --frames accepts it, but --frame-time must
    // lie above it.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a whole number of 0 or more, not '-3'"},
        {{"--frames", "12x"}, "--frames needs a whole number of 0 or more, not '12x'"},
        {{"--frame-time", "0"}, "--frame-time needs seconds above 0 and at most 1, not '0'"},
        {{"--data-dir", ""}, "--data-dir must not be empty"},
        {{"--fast"}, "unknown argument '--fast'"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(RunnerOptions::Parse(c.args, err));
        EXPECT_EQ(err, c.error);
    }
}

}  // namespace
