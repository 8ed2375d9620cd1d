// Animators play in the order they were made, whenever they woke; those made during a
// frame start in the next one; each runs by the time it is set to.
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

constexpr float kStep = 0.125f;

AnimatorControllerRef Controller(const char* json) {
    return std::make_shared<AnimatorController>(AnimatorControllerReader::Read(nlohmann::json::parse(json)));
}

// A loop one frame long whose event, at its end, fires once in every frame it plays.
constexpr const char* kBeat = R"({"states": [{"name": "Beat", "length": 0.125, "loop": true,
                                               "events": [{"time": 0.125, "function": "Say", "argument": "beat"}]}]})";

// Writes what its object's events say into one list shared by every object, and
// carries out what an event asks of other objects.
struct Stage : Behaviour {
    std::vector<std::string>* said = nullptr;
    std::vector<GameObject*> toWake;
    AnimatorControllerRef spawnWith;
    std::vector<Animator*> spawned;

    void Say(const std::string& text) {
        said->push_back(gameObject().name + " " + text + "@" + std::to_string(engine().FrameCount()));
    }
    void Wake() {
        Say("wakes");
        for (GameObject* o : toWake) o->SetActive(true);
    }
    void Spawn() {
        Say("spawns");
        GameObject& o = engine().CreateObject("Spawned");
        spawned.push_back(&o.AddComponent<Animator>());
        o.AddComponent<Stage>().said = said;
        spawned.back()->SetController(spawnWith);
    }

    static void Describe(TypeBuilder<Stage>& t) {
        t.Entry("Say", &Stage::Say);
        t.Entry("Wake", &Stage::Wake);
        t.Entry("Spawn", &Stage::Spawn);
    }
};

class AnimatorOrder : public testing_support::EngineFixture {
protected:
    void SetUp() override { engine().System<TypeRegistry>().Register<Stage>("Stage"); }

    // An object asleep until it is first activated, when awake is false.
    Animator& Make(const std::string& name, const AnimatorControllerRef& controller, bool awake = true) {
        GameObject& o = Object(name);
        if (!awake) o.SetActive(false);
        Animator& a = o.AddComponent<Animator>();
        o.AddComponent<Stage>().said = &said;
        a.SetController(controller);
        return a;
    }
    // What the animators said in the next frame.
    std::vector<std::string> Frame() {
        said.clear();
        Frames(1, kStep);
        return said;
    }

    std::vector<std::string> said;
};

TEST_F(AnimatorOrder, AnimatorsPlayInTheOrderTheyWereMadeWhenTheyWoke) {
    const AnimatorControllerRef beat = Controller(kBeat);
    Make("A", beat);
    Animator& e = Make("E", beat, false);
    Animator& b = Make("B", beat);
    Make("C", beat);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A beat@1", "B beat@1", "C beat@1"}));
    EXPECT_EQ(e.CurrentState(), "Beat") << "asleep, it has its controller all the same";
    EXPECT_EQ(e.StateTime(), 0.0f);

    engine().Destroy(b.gameObject());
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A beat@2", "B beat@2", "C beat@2"})) << "it goes at the frame's end";
    Make("D", beat);
    e.gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A beat@3", "E beat@3", "C beat@3", "D beat@3"}));
    EXPECT_EQ(e.StateTime(), 0.0f);

    e.gameObject().SetActive(false);
    Make("F", beat);
    e.gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"A beat@4", "E beat@4", "C beat@4", "D beat@4", "F beat@4"}));
}

// An event wakes two sleeping animators, one made before the one whose event it is and one
// after, and makes a third: the later one plays within the frame, the others from the next.
TEST_F(AnimatorOrder, AnimatorsWokenOrMadeByAnEventStartInTheFrameTheirPlaceAllows) {
    const AnimatorControllerRef beat = Controller(kBeat);
    Animator& before = Make("Before", beat, false);
    Animator& waker = Make("Waker", Controller(R"({"states": [{"name": "Once", "length": 1, "events": [
        {"time": 0.125, "function": "Wake"}, {"time": 0.125, "function": "Spawn"},
        {"time": 0.25, "function": "Say", "argument": "later"}]}]})"));
    Animator& after = Make("After", beat, false);
    Stage& stage = *waker.gameObject().GetComponent<Stage>();
    stage.toWake = {&before.gameObject(), &after.gameObject()};
    stage.spawnWith = beat;

    EXPECT_EQ(Frame(), (std::vector<std::string>{"Waker wakes@1", "Waker spawns@1", "After beat@1"}));
    EXPECT_EQ(waker.StateTime(), kStep) << "the waker's clock is its own still";
    EXPECT_EQ(before.StateTime(), 0.0f);
    EXPECT_EQ(after.StateTime(), 0.0f) << "it played one round";
    ASSERT_EQ(stage.spawned.size(), 1u);
    EXPECT_EQ(stage.spawned[0]->StateTime(), 0.0f);

    EXPECT_EQ(Frame(), (std::vector<std::string>{"Before beat@2", "Waker later@2", "After beat@2", "Spawned beat@2"}));
    EXPECT_EQ(waker.StateTime(), 2 * kStep);
}

// An event makes an animator of the same controller in every frame; the animator whose
// event it is keeps playing on its own clock while the list grows under it.
TEST_F(AnimatorOrder, AnAnimatorThatMakesOthersEveryFrameKeepsItsOwnClock) {
    const AnimatorControllerRef beat = Controller(kBeat);
    const AnimatorControllerRef spawner = Controller(R"({"states": [{"name": "Spawn", "length": 0.125, "loop": true,
        "events": [{"time": 0.125, "function": "Spawn"}]}]})");
    Animator& first = Make("First", beat);
    Animator& maker = Make("Maker", spawner);
    Animator& last = Make("Last", Controller(R"({"states": [{"name": "Long", "length": 100}]})"));
    maker.gameObject().GetComponent<Stage>()->spawnWith = beat;
    for (int f = 1; f <= 40; ++f) {
        const std::vector<std::string> frame = Frame();
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(f + 1)) << "frame " << f;
        EXPECT_EQ(frame[0], "First beat@" + std::to_string(f));
        EXPECT_EQ(frame[1], "Maker spawns@" + std::to_string(f));
    }
    EXPECT_EQ(first.StateTime(), 0.0f);
    EXPECT_EQ(last.StateTime(), 40 * kStep);
    const auto& spawned = maker.gameObject().GetComponent<Stage>()->spawned;
    ASSERT_EQ(spawned.size(), 40u);
    EXPECT_EQ(spawned.back()->StateTime(), 0.0f);
}

// The time an animator runs by is read as it plays, so a change shows from the next frame.
TEST_F(AnimatorOrder, EachAnimatorRunsByTheTimeItIsSetToAtEveryTimeScale) {
    const AnimatorControllerRef still = Controller(R"({"states": [{"name": "Long", "length": 100}]})");
    Animator& scaled = Make("Scaled", still);
    Animator& real = Make("Real", still);
    real.unscaledTime = true;
    Animator& off = Make("Off", still);
    off.unscaledTime = true;
    off.SetEnabled(false);

    Frames(2, kStep);
    EXPECT_EQ(scaled.StateTime(), 2 * kStep);
    EXPECT_EQ(real.StateTime(), 2 * kStep);
    engine().SetTimeScale(0);
    Frames(3, kStep);
    EXPECT_EQ(scaled.StateTime(), 2 * kStep);
    EXPECT_EQ(real.StateTime(), 5 * kStep);
    scaled.unscaledTime = true;
    real.unscaledTime = false;
    Frames(1, kStep);
    EXPECT_EQ(scaled.StateTime(), 3 * kStep);
    EXPECT_EQ(real.StateTime(), 5 * kStep);
    engine().SetTimeScale(0.5f);
    Frames(2, kStep);
    EXPECT_EQ(scaled.StateTime(), 5 * kStep);
    EXPECT_EQ(real.StateTime(), 6 * kStep);
    EXPECT_EQ(off.StateTime(), 0.0f) << "switched off, it runs by no time";
}

}  // namespace
