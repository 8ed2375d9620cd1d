// An animator with nothing due in a frame only moves its clock; these tests hold it to
// playing exactly as one that works the whole step out every frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorControllerReader.h"
#include "platform/binding/TypeRegistry.h"

using namespace engine;

namespace {

struct Log : Behaviour {
    std::vector<std::string> calls;
    void Say(const std::string& text) { calls.push_back(text + "@" + std::to_string(engine().FrameCount())); }
    static void Describe(TypeBuilder<Log>& t) { t.Entry("Say", &Log::Say); }
};

// Sets the same parameters at the same frames on every animator it drives; a busy one
// also flips a bool that nothing reads, so that its animator reconsiders every frame.
struct Driver : Behaviour {
    bool busy = false;
    int frame = 0;
    void Update() override {
        ++frame;
        Animator& a = *gameObject().GetComponent<Animator>();
        a.SetBool("noise", busy && frame % 2 == 0);
        a.SetBool("held", (frame / 50) % 2 == 1);
        a.SetBool("reset", frame >= 150 && frame < 156);
        if (frame % 23 == 0) a.SetTrigger("Go");
    }
};

AnimatorControllerRef Controller(const char* json) {
    return std::make_shared<AnimatorController>(AnimatorControllerReader::Read(nlohmann::json::parse(json)));
}

class QuietAnimator : public testing_support::EngineFixture {
protected:
    void SetUp() override { engine().System<TypeRegistry>().Register<Log>("Log"); }

    struct Twin {
        Animator* animator;
        Log* log;
    };
    Twin Make(const std::string& name, const AnimatorControllerRef& controller, bool busy) {
        GameObject& go = Object(name);
        Twin twin{&go.AddComponent<Animator>(), &go.AddComponent<Log>()};
        go.AddComponent<Driver>().busy = busy;
        twin.animator->SetController(controller);
        return twin;
    }
};

// Looping states with events at their start, within and at their very end; one-shot
// states left at their end by exit time and bools; a state of no length; an
// any-state transition on a bool.
constexpr const char* kMoves = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 0.5, "loop": true, "events": [
      {"time": 0, "function": "Say", "argument": "idle start"},
      {"time": 0.3, "function": "Say", "argument": "idle mid"},
      {"time": 0.5, "function": "Say", "argument": "idle end"}]},
    {"name": "Windup", "length": 0.4, "events": [{"time": 0.4, "function": "Say", "argument": "windup end"}]},
    {"name": "Strike", "length": 0.25, "loop": true, "events": [{"time": 0.1, "function": "Say", "argument": "strike"}]},
    {"name": "Flash", "length": 0, "events": [{"time": 0, "function": "Say", "argument": "flash"}]},
    {"name": "Rest", "length": 0.7}
  ],
  "transitions": [
    {"from": "Idle", "to": "Windup", "trigger": "Go"},
    {"from": "Windup", "to": "Strike", "exitTime": true, "bools": {"held": true}},
    {"from": "Windup", "to": "Rest", "exitTime": true, "bools": {"held": false}},
    {"from": "Strike", "to": "Flash", "trigger": "Go"},
    {"from": "Flash", "to": "Rest", "exitTime": true},
    {"from": "Rest", "to": "Idle", "exitTime": true},
    {"from": "*", "to": "Idle", "bools": {"reset": true}}
  ]
})";

// Frame lengths below, near and above the states' lengths (several rounds in one frame).
class QuietAnimatorSteps : public QuietAnimator, public testing::WithParamInterface<float> {};

TEST_P(QuietAnimatorSteps, PlaysFrameForFrameAsOneThatReconsidersEveryFrame) {
    const AnimatorControllerRef controller = Controller(kMoves);
    const Twin quiet = Make("Quiet", controller, false);
    const Twin busy = Make("Busy", controller, true);
    std::vector<std::string> visited;
    for (int f = 1; f <= 400; ++f) {
        Frames(1, GetParam());
        ASSERT_EQ(quiet.animator->CurrentState(), busy.animator->CurrentState()) << "frame " << f;
        ASSERT_EQ(quiet.animator->StateTime(), busy.animator->StateTime()) << "frame " << f;
        if (visited.empty() || visited.back() != busy.animator->CurrentState())
            visited.push_back(busy.animator->CurrentState());
    }
    EXPECT_EQ(quiet.log->calls, busy.log->calls);
    EXPECT_GT(visited.size(), 8u) << "the run must go through its states";
}

INSTANTIATE_TEST_SUITE_P(Frames, QuietAnimatorSteps, testing::Values(1.0f / 60, 0.1f, 0.35f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "step" + std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

TEST_F(QuietAnimator, EventsAtTheStartAndTheVeryEndOfALoopFireEveryRound) {
    GameObject& go = Object("Looping");
    Animator& animator = go.AddComponent<Animator>();
    Log& log = go.AddComponent<Log>();
    animator.SetController(Controller(R"({"states": [{"name": "Spin", "length": 0.5, "loop": true, "events": [
        {"time": 0, "function": "Say", "argument": "start"}, {"time": 0.5, "function": "Say", "argument": "end"}]}]})"));
    Frames(9, 0.125f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start@1", "end@4", "start@4", "end@8", "start@8"}));
    EXPECT_EQ(animator.StateTime(), 0.125f);
}

// A bool the game sets every frame to the value it already has still lets the
// transition that reads it go at the first frame its other conditions allow.
TEST_F(QuietAnimator, ABoolHeldAtItsValueLetsItsTransitionGoOnTheFrameItCan) {
    struct Holder : Behaviour {
        void Update() override { gameObject().GetComponent<Animator>()->SetBool("ready", true); }
    };
    GameObject& go = Object("Held");
    Animator& animator = go.AddComponent<Animator>();
    go.AddComponent<Holder>();
    animator.SetBool("ready", true);
    animator.SetController(Controller(R"({
      "states": [{"name": "Windup", "length": 0.5}, {"name": "Strike", "length": 1, "loop": true},
                 {"name": "Done", "length": 1, "loop": true}],
      "transitions": [{"from": "Windup", "to": "Strike", "exitTime": true, "bools": {"ready": true}},
                      {"from": "Strike", "to": "Done", "trigger": "Finish"}]
    })"));
    Frames(3, 0.125f);
    EXPECT_EQ(animator.CurrentState(), "Windup");
    Frames(1, 0.125f);
    EXPECT_EQ(animator.CurrentState(), "Strike") << "it leaves in the frame it ends";
    Frames(5, 0.125f);
    animator.SetTrigger("Finish");
    Frames(1, 0.125f);
    EXPECT_EQ(animator.CurrentState(), "Done");

    // A new controller whose first transition reads a bool set long before goes at its first frame.
    animator.SetController(Controller(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Run", "bools": {"ready": true}}]
    })"));
    Frames(1, 0.125f);
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_EQ(animator.StateTime(), 0.125f);
}

// An event of one animator sets a bool on another that has long had nothing to do:
// played after it in the frame, that one goes in the same frame; played before it,
// in the next.
TEST_F(QuietAnimator, ABoolSetByAnotherAnimatorsEventIsSeenWithinTheFrame) {
    struct Poker : Behaviour {
        Animator* target = nullptr;
        void Poke() { target->SetBool("go", true); }
        static void Describe(TypeBuilder<Poker>& t) { t.Entry("Poke", &Poker::Poke); }
    };
    engine().System<TypeRegistry>().Register<Poker>("Poker");
    const AnimatorControllerRef poking = Controller(R"({"states": [{"name": "Wait", "length": 1,
        "events": [{"time": 0.5, "function": "Poke"}]}]})");
    const AnimatorControllerRef poked = Controller(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Run", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Run", "bools": {"go": true}}]
    })");
    const auto make = [&](const char* name, const AnimatorControllerRef& controller) -> Animator& {
        Animator& a = Object(name).AddComponent<Animator>();
        a.SetController(controller);
        return a;
    };
    Animator& before = make("PokedBefore", poked);
    Animator& poker = make("Poker", poking);
    Animator& after = make("PokedAfter", poked);
    Poker& p = poker.gameObject().AddComponent<Poker>();
    p.target = &after;
    Frames(3, 0.125f);
    EXPECT_EQ(after.CurrentState(), "Idle");
    Frames(1, 0.125f);
    EXPECT_EQ(after.CurrentState(), "Run") << "the event fired in this frame";
    EXPECT_EQ(after.StateTime(), 0.125f) << "entered at the start of its step, it plays the frame";

    p.target = &before;
    poker.SetController(poking);
    Frames(4, 0.125f);
    EXPECT_EQ(before.CurrentState(), "Idle") << "it had played this frame before the event";
    Frames(1, 0.125f);
    EXPECT_EQ(before.CurrentState(), "Run");
    EXPECT_EQ(before.StateTime(), 0.125f);
}

// Many names, short and long, added before and after the controller: each keeps
// its own value, and transitions still read the names they were made with.
TEST_F(QuietAnimator, ManyParametersKeepTheirValuesAndTransitionsTheirNames) {
    GameObject& go = Object("Crowded");
    Animator& animator = go.AddComponent<Animator>();
    const auto name = [](int i) {
        return i % 2 ? "b" + std::to_string(i) : "a parameter with a long name, number " + std::to_string(i);
    };
    for (int i = 0; i < 150; ++i) animator.SetBool(name(i), i % 3 == 0);
    animator.SetController(Controller(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Go", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Go", "bools": {"b9": false, "late": true}}]
    })"));
    for (int i = 150; i < 300; ++i) animator.SetBool(name(i), i % 3 == 0);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(animator.GetBool(name(i)), i % 3 == 0) << name(i);

    animator.SetBool("late", true);
    Frames(2, 0.125f);
    EXPECT_EQ(animator.CurrentState(), "Idle") << "b9 is still true";
    animator.SetBool("b9", false);
    Frames(1, 0.125f);
    EXPECT_EQ(animator.CurrentState(), "Go");
    EXPECT_FALSE(animator.GetBool("b9"));
    EXPECT_TRUE(animator.GetBool("b15"));
}

// Twins again, through what stops a quiet clock or keeps it from settling: switched off
// and on while it waits, and transitions that lead on past the frame's limit.
TEST_F(QuietAnimator, SwitchedOffOrKeptBusyByTransitionsItPlaysAsOneThatReconsiders) {
    const AnimatorControllerRef looping = Controller(kMoves);
    // Two states that lead to each other on a bool that holds: every frame stops at the limit.
    const AnimatorControllerRef restless = Controller(R"({
      "states": [{"name": "Ping", "length": 1, "loop": true}, {"name": "Pong", "length": 1, "loop": true}],
      "transitions": [{"from": "Ping", "to": "Pong", "bools": {"restless": true}},
                      {"from": "Pong", "to": "Ping", "bools": {"restless": true}}]
    })");
    const Twin quiet = Make("Quiet", looping, false);
    const Twin busy = Make("Busy", looping, true);
    const Twin quietRestless = Make("QuietRestless", restless, false);
    const Twin busyRestless = Make("BusyRestless", restless, true);
    for (const Twin* t : {&quietRestless, &busyRestless}) t->animator->SetBool("restless", true);
    float offAt = -1;
    for (int f = 1; f <= 60; ++f) {
        if (f == 8 || f == 30 || f == 20 || f == 45)
            for (const Twin* t : {&quiet, &busy}) t->animator->SetEnabled(f == 20 || f == 45);
        Frames(1, 0.1f);
        for (const auto& [one, other] : {std::pair{&quiet, &busy}, std::pair{&quietRestless, &busyRestless}}) {
            ASSERT_EQ(one->animator->CurrentState(), other->animator->CurrentState()) << "frame " << f;
            ASSERT_EQ(one->animator->StateTime(), other->animator->StateTime()) << "frame " << f;
        }
        if (f == 8) offAt = quiet.animator->StateTime();
        if (f == 19) {
            EXPECT_EQ(quiet.animator->StateTime(), offAt) << "stopped while switched off";
        }
    }
    EXPECT_EQ(quiet.log->calls, busy.log->calls);
    EXPECT_EQ(quietRestless.animator->StateTime(), 0) << "each frame ends on an entry";
}

}  // namespace
