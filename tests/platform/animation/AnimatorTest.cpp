/*
 * Plays small state machines written as JSON on one Animator and checks which state it is in, how
 * far its clock has run and which events fired. Play parses the text and installs the controller,
 * a test sets bools and triggers, and Step runs frames of fixed length. Events find their
 * functions by the names EventProbe registers, and the probe keeps what was called for the test to
 * compare. The clock and the pending events move only when frames run, so a test steps before it
 * looks. The later tests cover freezing, changes made from inside an event, refused controllers
 * and memory use.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/AllocationCounter.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorControllerReader.h"
#include "platform/binding/TypeRegistry.h"

using namespace engine;

namespace {

// Frames of an exact binary length keep state times free of rounding.
constexpr float kStep = 0.125f;

// Receives the animator's events on the same object. Calls that matter for order go into one list;
// Quiet and Tally change only integers, so the allocation test can count events without the probe
// itself allocating.
struct EventProbe : Behaviour {
    std::vector<std::string> calls;
    int quietHits = 0;
    int tally = 0;
    Animator* swapOn = nullptr;
    // What Swap installs. A test sets it before the event fires, since a null controller would
    // leave the animator in no state.
    AnimatorControllerRef swapTo;

    // Puts the frame number into the text, so that comparing one list checks both order and
    // timing: Say("start") in frame 1 is kept as "start@1".
    std::string Stamp() const { return "@" + std::to_string(engine().FrameCount()); }
    void Say(const std::string& text) { calls.push_back(text + Stamp()); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n) + Stamp()); }
    // std::to_string writes a float with six decimals, so 1.5 is expected as "Scale 1.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f) + Stamp()); }
    void Flag(bool b) { calls.push_back(std::string("Flag ") + (b ? "true" : "false") + Stamp()); }
    void Quiet() { ++quietHits; }
    void Tally(int n) { tally += n; }
    // Runs inside the animator's own step, so the animator is disabled while it still has events
    // of that frame to go through.
    void SwitchOff() {
        calls.push_back("SwitchOff" + Stamp());
        gameObject().GetComponent<Animator>()->SetEnabled(false);
    }
    // Replaces the controller while one of the old controller's events is being carried out.
    void Swap() {
        calls.push_back("Swap" + Stamp());
        gameObject().GetComponent<Animator>()->SetController(swapTo);
    }

    // These strings are what "function" in the JSON must match. Between them the entries take a
    // string, an int, a float, a bool or nothing, one for each kind of "argument" the tests write.
    static void Describe(TypeBuilder<EventProbe>& t) {
        t.Entry("Say", &EventProbe::Say);
        t.Entry("Count", &EventProbe::Count);
        t.Entry("Scale", &EventProbe::Scale);
        t.Entry("Flag", &EventProbe::Flag);
        t.Entry("Quiet", &EventProbe::Quiet);
        t.Entry("Tally", &EventProbe::Tally);
        t.Entry("SwitchOff", &EventProbe::SwitchOff);
        t.Entry("Swap", &EventProbe::Swap);
    }
};

// Builds a new controller on each call, so playing the same text twice is a real change of
// controller. Malformed JSON throws from parse and fails the test.
AnimatorControllerRef Controller(const char* json) {
    return std::make_shared<AnimatorController>(AnimatorControllerReader::Read(nlohmann::json::parse(json)));
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    // The probe's type is registered before any controller names its functions. Animator and probe
    // sit on one object, which is how SwitchOff and Swap find the animator through gameObject().
    void SetUp() override {
        engine().System<TypeRegistry>().Register<EventProbe>("EventProbe");
        GameObject& go = Object("Animated");
        animator = &go.AddComponent<Animator>();
        probe = &go.AddComponent<EventProbe>();
    }
    // Starts over in the new controller's default state, but bools set earlier keep their values,
    // so a test that plays twice has to reset those that matter.
    void Play(const char* json) { animator->SetController(Controller(json)); }
    void Step(int n = 1) { Frames(n, kStep); }

    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
};

// Fade overlay: a trigger starts a non-looping fade that leads on by itself at its end.
constexpr const char* kFade = R"({
  "defaultState": "Clear",
  "states": [
    {"name": "Clear", "length": 1, "loop": true},
    {"name": "FadeOut", "length": 0.5},
    {"name": "Black", "length": 0, "loop": true}
  ],
  "transitions": [
    {"from": "Clear", "to": "FadeOut", "trigger": "FadeOut"},
    {"from": "FadeOut", "to": "Black", "exitTime": true},
    {"from": "Black", "to": "Clear", "trigger": "FadeIn"}
  ]
})";

// The trigger is taken at the start of a frame, and the whole frame then counts for FadeOut. That
// makes 0.125 s after the first frame, 0.375 s after two more and 0.5 s after the fourth, where
// the exit-time transition leads to Black.
TEST_F(AnimatorTest, TriggerStartsAStateThatLeavesByItselfAtItsEnd) {
    Play(kFade);
    EXPECT_EQ(animator->CurrentState(), "Clear");
    Step(3);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.375f);

    animator->SetTrigger("FadeOut");
    Step();
    EXPECT_EQ(animator->CurrentState(), "FadeOut");
    EXPECT_FALSE(animator->IsTriggerSet("FadeOut")) << "the transition consumes its trigger";
    EXPECT_FLOAT_EQ(animator->StateTime(), kStep) << "a state entered by a trigger plays from that frame";
    Step(2);
    EXPECT_EQ(animator->CurrentState(), "FadeOut");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Black") << "0.5 s played: it leaves in the frame it ends";
    // Black has no length but loops, and its one way out needs FadeIn, so it has to hold however
    // many frames pass.
    Step(10);
    EXPECT_EQ(animator->CurrentState(), "Black");

    animator->SetTrigger("FadeIn");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Clear");
    // The history lists triggers in the order they were set and still holds them after transitions
    // have consumed them.
    EXPECT_EQ(animator->TriggerHistory(), (std::vector<std::string>{"FadeOut", "FadeIn"}));
}

// A paused game (time scale 0) stops an animator in scaled time; one in real time plays on.
TEST_F(AnimatorTest, AtTimeScaleZeroOnlyAnAnimatorInRealTimePlaysOn) {
    // Five real-time frames are 0.625 s, enough to pass FadeOut's 0.5 s and reach Black. In scaled
    // time no time passes, and the trigger is not even taken: the animator stays in Clear rather
    // than at the start of FadeOut.
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "real time" : "scaled time");
        animator->unscaledTime = unscaled;
        Play(kFade);
        engine().SetTimeScale(0);
        animator->SetTrigger("FadeOut");
        Step(5);
        EXPECT_EQ(animator->CurrentState(), unscaled ? "Black" : "Clear");
        engine().SetTimeScale(1);
    }
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTakesItOrItIsReset) {
    // No defaultState is given, so the controller starts in the first state listed, Idle.
    constexpr const char* kGun = R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Ready", "length": 1, "loop": true},
                 {"name": "Shot", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Ready", "bools": {"armed": true}},
                      {"from": "Ready", "to": "Shot", "trigger": "Fire"}]
    })";
    Play(kGun);
    animator->SetTrigger("Fire");
    // The only transition out of Idle reads armed, so Fire finds no taker and must stay set
    // through these frames.
    Step(5);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Fire"));
    animator->SetBool("armed", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Shot") << "Idle -> Ready -> Shot within one frame";
    EXPECT_FALSE(animator->IsTriggerSet("Fire"));

    Play(kGun);
    // armed is still true from the first half. It is cleared before a frame runs, or Idle would be
    // left at once.
    animator->SetBool("armed", false);
    animator->SetTrigger("Fire");
    animator->ResetTrigger("Fire");
    animator->SetBool("armed", true);
    // Ready is reached and held: had the reset left Fire set, the animator would have gone on to
    // Shot in the same frame.
    Step(3);
    EXPECT_EQ(animator->CurrentState(), "Ready");
}

// An any-state transition is also open to its own target. While isFalling holds, Fall must run on
// to 0.375 s in three frames; entering it again in each would leave the clock at 0.125 s.
TEST_F(AnimatorTest, BoolsChooseTheStateAndAnAnyStateTransitionDoesNotRestartItsTarget) {
    Play(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Run", "length": 0.5, "loop": true},
                 {"name": "Fall", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Run", "bools": {"isRunning": true, "isPushing": false}},
                      {"from": "Run", "to": "Idle", "bools": {"isRunning": false}},
                      {"from": "*", "to": "Fall", "bools": {"isFalling": true}},
                      {"from": "Fall", "to": "Idle", "bools": {"isFalling": false}}]
    })");
    animator->SetBool("isRunning", true);
    animator->SetBool("isPushing", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle") << "every bool of a transition must hold";
    animator->SetBool("isPushing", false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Run");
    EXPECT_TRUE(animator->GetBool("isRunning"));
    animator->SetBool("isFalling", true);
    Step(3);
    EXPECT_EQ(animator->CurrentState(), "Fall");
    EXPECT_FLOAT_EQ(animator->StateTime(), 3 * kStep) << "held bool must not restart Fall every frame";
    animator->SetBool("isFalling", false);
    // Cleared together with isFalling, because transitions chain within a frame: with isRunning
    // still true, Fall would lead through Idle straight to Run.
    animator->SetBool("isRunning", false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("isRunning"));
    // A bool that was never set reads as false, which is also why a condition of false can hold
    // without anyone setting it.
    EXPECT_FALSE(animator->GetBool("neverSet"));
}

// Names alike but for one byte, at lengths about the 8- and 16-byte marks and beyond.
TEST_F(AnimatorTest, ParametersAlikeButForOneByteAreKeptApart) {
    // The pairs differ in the last byte, in a middle byte or only in length. The name with a zero
    // byte is built with an explicit length, since a plain literal would end at that byte and
    // equal "a".
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"a", "b"},
        {"a", std::string("a\0", 2)},
        {"isJumpin", "isJumpiN"},
        {"isJumping", "isJumpinG"},
        {"isRunningFast", "isRunningFasT"},
        {"0123456789abcdef", "0123456789abcdeF"},
        {"0123456789abcdef", "0123456X89abcdef"},
        {"isRunningFasterThanWind", "isRunningFasterThanWinD"},
        {"isRunningFasterThanWind", "isRunningFastXrThanWind"},
        {"isRunningFasterThanWind", "isRunningFasterThanWin"},
    };
    for (const auto& [one, other] : pairs) {
        SCOPED_TRACE(one + " / " + other);
        animator->SetBool(one, true);
        EXPECT_TRUE(animator->GetBool(one));
        EXPECT_FALSE(animator->GetBool(other));
        // From here one name is in use as a bool and the other as a trigger, so a mix-up between
        // them shows in either query.
        animator->SetTrigger(other);
        EXPECT_TRUE(animator->IsTriggerSet(other));
        EXPECT_FALSE(animator->IsTriggerSet(one));
        animator->SetBool(other, true);
        // Cleared after the other was set: if both names shared a value, the other would now read
        // false.
        animator->SetBool(one, false);
        EXPECT_TRUE(animator->GetBool(other));
        EXPECT_FALSE(animator->GetBool(one));
        animator->ResetTrigger(other);
    }
    // The same holds for the names that transitions read.
    Play(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Fast", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Fast", "bools": {"isRunningFasterThanWind": true}}]
    })");
    // Both are one byte off the name the transition reads, and the loop above left that name
    // false. Idle must hold until the exact name is set.
    animator->SetBool("isRunningFastXrThanWind", true);
    animator->SetBool("isRunningFasterThanWinD", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("isRunningFasterThanWind", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Fast");
}

// An animator with nothing to do for many frames still answers a change at once: a
// bool that a waiting state reads, and the end of a state whose exit waits on a bool.
TEST_F(AnimatorTest, QuietFramesDoNotHideALateChange) {
    Play(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Windup", "length": 0.5, "events": [{"time": 0.5, "function": "Say", "argument": "end"}]},
                 {"name": "Strike", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Windup", "bools": {"go": true}},
                      {"from": "Windup", "to": "Strike", "exitTime": true, "bools": {"allowed": true}}]
    })");
    // Twenty frames are 2.5 s, so Idle goes round its loop with no transition or event due.
    Step(20);
    animator->SetBool("go", false);  // as it is: no change
    Step(20);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("go", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Windup");
    // With the frame that entered it, Windup has been given 1.625 s for a length of 0.5 s. A state
    // that does not loop stops its clock at its end, and its end event must not fire again while
    // it waits.
    Step(12);
    EXPECT_EQ(animator->CurrentState(), "Windup") << "at its end it waits for the bool";
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
    EXPECT_EQ(probe->calls.size(), 1u) << "its end event fires once";
    animator->SetBool("allowed", true);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Strike");
    // The wait at the end used up none of this frame, so Strike gets all of it.
    EXPECT_FLOAT_EQ(animator->StateTime(), kStep);

    // Allowed before the end: it leaves in the frame it ends.
    animator->SetBool("go", true);
    Play(R"({
      "states": [{"name": "Windup", "length": 0.5}, {"name": "Strike", "length": 1, "loop": true}],
      "transitions": [{"from": "Windup", "to": "Strike", "exitTime": true, "bools": {"allowed": true}}]
    })");
    animator->SetBool("allowed", true);
    // Three frames are 0.375 s, still short of the end; the fourth reaches 0.5 s exactly.
    Step(3);
    EXPECT_EQ(animator->CurrentState(), "Windup");
    Step();
    EXPECT_EQ(animator->CurrentState(), "Strike");
}

TEST_F(AnimatorTest, EventsCallEntryPointsWithTheirArgumentsWhenTheirTimeIsCrossed) {
    Play(R"({
      "defaultState": "Appear",
      "states": [
        {"name": "Appear", "length": 0.5, "events": [
          {"time": 0, "function": "Say", "argument": "start"},
          {"time": 0.25, "function": "Count", "argument": 2},
          {"time": 0.25, "function": "Scale", "argument": 1.5},
          {"time": 0.5, "function": "Flag", "argument": true}]},
        {"name": "Idle", "length": 1, "loop": true}
      ],
      "transitions": [{"from": "Appear", "to": "Idle", "exitTime": true},
                      {"from": "Idle", "to": "Appear", "trigger": "Again"}]
    })");
    // Installing a controller fires nothing, not even an event at time 0; that one waits for the
    // first frame.
    EXPECT_TRUE(probe->calls.empty()) << "nothing fires before the first frame";
    Step(6);
    // Frame 1 covers time 0, frame 2 reaches 0.25 and frame 4 reaches 0.5. Events at one time fire
    // in the order they are listed, and Flag still fires although the state is left in that same
    // frame.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"start@1", "Count 2@2", "Scale 1.500000@2", "Flag true@4"}));
    EXPECT_EQ(animator->CurrentState(), "Idle");

    probe->calls.clear();
    animator->SetTrigger("Again");
    Step();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"start@7"})) << "the time-0 event fires on each entry";
}

// Eight frames are 1 s, four rounds of 0.25 s with one hit in each. The single frame of 1 s then
// has to play four more rounds, and as it ends exactly on a round's end the clock wraps to 0.
TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryRoundAlsoWhenOneFrameSpansSeveral) {
    Play(R"({"states": [{"name": "Flap", "length": 0.25, "loop": true,
                         "events": [{"time": 0.125, "function": "Quiet"}]}]})");
    Step(8);
    EXPECT_EQ(probe->quietHits, 4);
    Frames(1, 1.0f);
    EXPECT_EQ(probe->quietHits, 8);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
}

TEST_F(AnimatorTest, ZeroLengthStateFiresItsEventsAndLeavesAtOnce) {
    Play(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Flash", "length": 0, "events": [{"time": 0, "function": "Quiet"}]}],
      "transitions": [{"from": "*", "to": "Flash", "trigger": "Blink"},
                      {"from": "Flash", "to": "Idle", "exitTime": true}]
    })");
    Step(2);
    animator->SetTrigger("Blink");
    // One frame goes from Idle to Flash, fires its event and returns to Idle. Idle is entered
    // afresh, so its clock shows this frame alone and not the two before.
    Step();
    EXPECT_EQ(probe->quietHits, 1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), kStep) << "Flash took none of the frame's time";
    // The trigger was consumed, so a further frame must not enter Flash again.
    Step();
    EXPECT_EQ(probe->quietHits, 1);
}

// One way of stopping an animator: apply freezes it when frozen is true and undoes that when
// false. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct Freeze {
    const char* name;
    void (*apply)(Engine&, Animator&, bool frozen);
};

class AnimatorFreeze : public AnimatorTest, public testing::WithParamInterface<Freeze> {};

// Frozen at 0.25 s, the animator is given ten frames, or 1.25 s, which would carry it past the
// event at 0.5 s if time still ran. The trigger is set during the freeze: it must be remembered
// but not acted on until the first frame after.
TEST_P(AnimatorFreeze, HoldsPoseTriggersAndEventsUntilItRunsAgain) {
    Play(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "Quiet"}]},
                 {"name": "Hit", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Hit", "trigger": "Hurt"}]
    })");
    Step(2);
    GetParam().apply(engine(), *animator, true);
    animator->SetTrigger("Hurt");
    Step(10);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), 2 * kStep);
    EXPECT_EQ(probe->quietHits, 0);
    EXPECT_TRUE(animator->IsTriggerSet("Hurt"));

    GetParam().apply(engine(), *animator, false);
    Step();
    EXPECT_EQ(animator->CurrentState(), "Hit");
}

// The lambdas capture nothing, so they convert to the plain function pointer in Freeze. The first
// two act on the animator or its object, the last on the whole engine's time.
INSTANTIATE_TEST_SUITE_P(
    Ways, AnimatorFreeze,
    testing::Values(Freeze{"SwitchedOff", [](Engine&, Animator& a, bool f) { a.SetEnabled(!f); }},
                    Freeze{"ObjectInactive", [](Engine&, Animator& a, bool f) { a.gameObject().SetActive(!f); }},
                    Freeze{"TimeScaleZero", [](Engine& e, Animator&, bool f) { e.SetTimeScale(f ? 0.0f : 1.0f); }}),
    [](const testing::TestParamInfo<Freeze>& info) { return std::string(info.param.name); });

// Both events are due at 0.125 s, in the listed order. Once the first has disabled the animator
// the second must not fire, and the clock stays at 0.125 s for the remaining three frames.
TEST_F(AnimatorTest, EventThatSwitchesTheAnimatorOffStopsTheRestOfItsFrame) {
    Play(R"({"states": [{"name": "Die", "length": 1, "events": [
               {"time": 0.125, "function": "SwitchOff"}, {"time": 0.125, "function": "Say", "argument": "late"}]}]})");
    Step(4);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"SwitchOff@1"}));
    EXPECT_FLOAT_EQ(animator->StateTime(), kStep);
}

// The test keeps no reference to the controller being replaced, so nothing here holds it alive
// while its event runs. Its second event, due at the same time, must be dropped. The new
// controller plays from the next frame, hence "other@2".
TEST_F(AnimatorTest, EventThatReplacesTheControllerHandsOverSafely) {
    probe->swapTo = Controller(R"({"states": [{"name": "Other", "length": 1, "loop": true,
                                    "events": [{"time": 0, "function": "Say", "argument": "other"}]}]})");
    Play(R"({"states": [{"name": "First", "length": 1, "events": [
               {"time": 0.125, "function": "Swap"}, {"time": 0.125, "function": "Say", "argument": "stale"}]}]})");
    Step(3);
    EXPECT_EQ(animator->CurrentState(), "Other");
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Swap@1", "other@2"}));
}

TEST_F(AnimatorTest, InvalidControllerIsRefusedAndTheCurrentOneKept) {
    Play(kFade);
    // Filled in by hand, without the reader: its one state is valid, but defaultState names none.
    // SetController has to throw before it touches the controller in use, so Clear stays current.
    auto bad = std::make_shared<AnimatorController>();
    bad->states.push_back({"Only", 1, true, {}});
    bad->defaultState = "Missing";
    EXPECT_THROW(animator->SetController(bad), std::invalid_argument);
    EXPECT_EQ(animator->CurrentState(), "Clear");
    animator->SetController(nullptr);
    EXPECT_EQ(animator->CurrentState(), "");
    // A frame with no controller has to run without failing; there is nothing more to check.
    Step();
}

// Setting a trigger records it at once, with no frame needed. The oldest entries go first: if ten
// were kept, T90 to T99 would remain.
TEST_F(AnimatorTest, TriggerHistoryKeepsTheMostRecentOnly) {
    for (int i = 0; i < 100; ++i) animator->SetTrigger("T" + std::to_string(i));
    const auto& history = animator->TriggerHistory();
    ASSERT_EQ(history.size(), Animator::kKeptTriggers);
    EXPECT_EQ(history.front(), "T" + std::to_string(100 - Animator::kKeptTriggers));
    EXPECT_EQ(history.back(), "T99");
}

// Changes parameters in a fixed pattern with periods of 3, 5 and 7 frames, which repeats after
// 105. The animator pointer must be set before the first frame, as Update uses it unchecked.
struct BoolDriver : Behaviour {
    Animator* animator = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        animator->SetBool("isRunning", frame % 3 == 0);
        animator->SetBool("isFalling", frame % 5 == 0);
        if (frame % 7 == 0) animator->SetTrigger("Jump");
    }
};

TEST_F(AnimatorTest, FramesAllocateNothingOnceRunning) {
    Play(R"({
      "states": [{"name": "Idle", "length": 0.25, "loop": true, "events": [{"time": 0, "function": "Quiet"}]},
                 {"name": "Run", "length": 0.5, "loop": true, "events": [{"time": 0.125, "function": "Quiet"}]},
                 {"name": "Fall", "length": 0.5, "loop": true},
                 {"name": "Jump", "length": 0.25, "events": [{"time": 0.25, "function": "Tally", "argument": 1}]}],
      "transitions": [{"from": "*", "to": "Jump", "trigger": "Jump"},
                      {"from": "Jump", "to": "Idle", "exitTime": true},
                      {"from": "*", "to": "Fall", "bools": {"isFalling": true}},
                      {"from": "Idle", "to": "Run", "bools": {"isRunning": true}},
                      {"from": "Run", "to": "Idle", "bools": {"isRunning": false}},
                      {"from": "Fall", "to": "Idle", "bools": {"isFalling": false}}]
    })");
    animator->gameObject().AddComponent<BoolDriver>().animator = animator;
    // Fills the trigger history, so that from now on it recycles its strings.
    for (std::size_t i = 0; i < Animator::kKeptTriggers; ++i) animator->SetTrigger("Jump");
    // Longer than one 105-frame cycle of the driver, so its whole pattern has been played, and
    // storage that grows with use has grown, before counting starts.
    Step(120);
    const int quietBefore = probe->quietHits;
    const int tallyBefore = probe->tally;
    // Only the frames run inside the lambda are counted. The two comparisons after it prove that
    // events fired during them, since an animator that did nothing would pass the zero check too.
    // They ask only for more than before, because the any-state transition to Fall can cut Jump
    // short of its event.
    const long allocations = testing_support::AllocationCounter::During([&] { Step(300); });
    EXPECT_GT(probe->quietHits, quietBefore);
    EXPECT_GT(probe->tally, tallyBefore);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
