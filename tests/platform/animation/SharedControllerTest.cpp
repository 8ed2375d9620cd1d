// Animators that play one controller share what is worked out from it, and each keeps
// its own parameters: also names the controller does not read, many of them, and
// across a change of controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorControllerReader.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;

AnimatorControllerRef Controller(const char* json) {
    return std::make_shared<AnimatorController>(AnimatorControllerReader::Read(nlohmann::json::parse(json)));
}

constexpr const char* kRunner = R"({
  "states": [{"name": "Idle", "length": 1, "loop": true},
             {"name": "Run", "length": 1, "loop": true},
             {"name": "Jump", "length": 1, "loop": true}],
  "transitions": [{"from": "Idle", "to": "Run", "bools": {"isRunning": true}},
                  {"from": "Run", "to": "Idle", "bools": {"isRunning": false}},
                  {"from": "*", "to": "Jump", "trigger": "Jump"}]
})";

class SharedController : public testing_support::EngineFixture {
protected:
    Animator& Make(const AnimatorControllerRef& controller) {
        Animator& a = Object("Animated").AddComponent<Animator>();
        a.SetController(controller);
        return a;
    }
    void Step(int n = 1) { Frames(n, kStep); }
};

TEST_F(SharedController, AnimatorsOfOneControllerKeepTheirParametersApart) {
    const AnimatorControllerRef runner = Controller(kRunner);
    Animator& one = Make(runner);
    Animator& other = Make(runner);
    one.SetBool("isRunning", true);
    one.SetBool("unread", true);  // a name the controller has not
    other.SetTrigger("Wave");
    Step();
    EXPECT_EQ(one.CurrentState(), "Run");
    EXPECT_EQ(other.CurrentState(), "Idle");
    EXPECT_TRUE(one.GetBool("unread"));
    EXPECT_FALSE(other.GetBool("unread"));
    EXPECT_FALSE(other.GetBool("isRunning"));
    EXPECT_TRUE(other.IsTriggerSet("Wave"));
    EXPECT_FALSE(one.IsTriggerSet("Wave"));
    EXPECT_TRUE(one.TriggerHistory().empty());

    other.SetTrigger("Jump");
    other.SetBool("isRunning", true);
    Step();
    EXPECT_EQ(one.CurrentState(), "Run");
    EXPECT_EQ(other.CurrentState(), "Jump");
    EXPECT_EQ(other.TriggerHistory(), (std::vector<std::string>{"Wave", "Jump"}));

    // One made later starts with nothing set, whatever the others set.
    Animator& late = Make(runner);
    Step();
    EXPECT_EQ(late.CurrentState(), "Idle");
    for (const char* name : {"isRunning", "unread"}) EXPECT_FALSE(late.GetBool(name)) << name;
    EXPECT_FALSE(late.IsTriggerSet("Wave"));
}

// Names beyond the first 64 a controller's animators have set between them.
TEST_F(SharedController, ManyNamesSetOnOneAnimatorLeaveTheOthersAsTheyAre) {
    const AnimatorControllerRef runner = Controller(kRunner);
    Animator& crowded = Make(runner);
    Animator& plain = Make(runner);
    for (int i = 0; i < 200; ++i) crowded.SetBool("n" + std::to_string(i), i % 2 == 0);
    plain.SetBool("n151", true);
    plain.SetBool("n150", false);
    for (int i = 0; i < 200; ++i) {
        const std::string name = "n" + std::to_string(i);
        ASSERT_EQ(crowded.GetBool(name), i % 2 == 0) << name;
        ASSERT_EQ(plain.GetBool(name), i == 151) << name;
    }
    plain.SetBool("isRunning", true);
    Step();
    EXPECT_EQ(plain.CurrentState(), "Run");
    EXPECT_EQ(crowded.CurrentState(), "Idle");
}

// Values, set triggers and the trigger history go with the animator to its next
// controller, to none and back, and were kept from before it woke.
TEST_F(SharedController, ParametersOutliveAChangeOfController) {
    const AnimatorControllerRef runner = Controller(kRunner);
    const AnimatorControllerRef gun = Controller(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Ready", "length": 1, "loop": true},
                 {"name": "Shot", "length": 1, "loop": true}],
      "transitions": [{"from": "Idle", "to": "Ready", "bools": {"armed": true}},
                      {"from": "Ready", "to": "Shot", "trigger": "Fire"}]
    })");
    engine().BeginCreationGroup();
    GameObject& o = Object("Asleep");
    Animator& a = o.AddComponent<Animator>();
    a.SetController(runner);
    a.SetBool("armed", true);
    a.SetTrigger("Fire");
    a.SetBool("isRunning", true);
    engine().EndCreationGroup();
    Step();
    EXPECT_EQ(a.CurrentState(), "Run") << "set before it woke";
    EXPECT_EQ(a.StateTime(), kStep);

    a.SetController(gun);
    Step();
    EXPECT_EQ(a.CurrentState(), "Shot") << "Idle -> Ready -> Shot on what the runner had set";
    EXPECT_FALSE(a.IsTriggerSet("Fire"));
    EXPECT_TRUE(a.GetBool("isRunning"));

    a.SetTrigger("Jump");
    a.SetController(nullptr);
    EXPECT_EQ(a.CurrentState(), "");
    Step();
    EXPECT_TRUE(a.GetBool("armed"));
    EXPECT_TRUE(a.IsTriggerSet("Jump"));
    a.SetBool("isRunning", false);
    a.SetController(runner);
    Step();
    EXPECT_EQ(a.CurrentState(), "Jump");
    EXPECT_EQ(a.TriggerHistory(), (std::vector<std::string>{"Fire", "Jump"}));
    EXPECT_FALSE(a.GetBool("isRunning"));
    EXPECT_TRUE(a.GetBool("armed"));
}

// A slot finds its name again in every plan it meets: on an animator without a
// controller, on animators of other controllers, and after a change of controller.
TEST_F(SharedController, ASlotSetsItsOwnNameOnEveryAnimatorAndThroughAChangeOfController) {
    const AnimatorControllerRef runner = Controller(kRunner);
    // Reads two names first, so that "isRunning" lies at another index than in the runner's.
    const AnimatorControllerRef pair = Controller(R"({
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Run", "length": 1, "loop": true}],
      "transitions": [{"from": "Run", "to": "Idle", "bools": {"a": true, "b": true}},
                      {"from": "Idle", "to": "Run", "bools": {"isRunning": true}}]
    })");
    Animator& bare = Object("Bare").AddComponent<Animator>();
    Animator& one = Make(runner);
    Animator& two = Make(pair);
    Animator::BoolSlot running("isRunning");
    const auto expect = [&](bool onBare, bool onOne, bool onTwo) {
        EXPECT_EQ(bare.GetBool("isRunning"), onBare);
        EXPECT_EQ(one.GetBool("isRunning"), onOne);
        EXPECT_EQ(two.GetBool("isRunning"), onTwo);
        for (Animator* a : {&bare, &one, &two})
            for (const char* other : {"a", "b"}) EXPECT_FALSE(a->GetBool(other)) << other;
    };
    bare.SetBool(running, true);
    expect(true, false, false);
    one.SetBool(running, true);
    two.SetBool(running, true);
    expect(true, true, true);
    one.SetBool(running, false);
    expect(true, false, true);

    one.SetController(pair);
    one.SetBool(running, true);
    expect(true, true, true);
    Step();
    EXPECT_EQ(one.CurrentState(), "Run");
    EXPECT_EQ(two.CurrentState(), "Run");

    two.SetController(nullptr);
    two.SetBool(running, false);
    expect(true, true, false);
    bare.SetBool(running, false);
    expect(false, true, false);
}

}  // namespace
