// The engine's rule for animation events on a switched-off behaviour: it misses
// them, as it misses its per-frame calls; a behaviour switched on again hears the
// next event that comes. A state's sprite is shown by the object's sprite renderer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorControllerReader.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

// shots counts calls from the animation event and frames counts per-frame calls, so a test can
// tell the two kinds apart. The Entry in Describe ties the text "Shoot" in a controller's JSON to
// the method.
struct Shooter : Behaviour {
    int shots = 0;
    int frames = 0;
    void Shoot() { ++shots; }
    void Update() override { ++frames; }
    static void Describe(TypeBuilder<Shooter>& t) { t.Entry("Shoot", &Shooter::Shoot); }
};

class SwitchedOff : public testing_support::EngineFixture {
protected:
    static constexpr float kStep = 0.125f;
    SwitchedOff() { engine().System<TypeRegistry>().Register<Shooter>("Shooter"); }

    GameObject& Make(const char* controller) {
        GameObject& o = Object("Pool");
        // The renderer goes on before the animator, because SetController enters the first state
        // at once and a sprite named there replaces "Authored".
        o.AddComponent<SpriteRenderer>().sprite = "Authored";
        o.AddComponent<Animator>().SetController(
            std::make_shared<AnimatorController>(AnimatorControllerReader::Read(nlohmann::json::parse(controller))));
        return o;
    }
};

TEST_F(SwitchedOff, ABehaviourSwitchedOffMissesEventsAndHearsTheNextOneWhenBackOn) {
    GameObject& o = Make(R"({"states": [{"name": "Prepare", "length": 0.5, "loop": true,
                                         "events": [{"time": 0.25, "function": "Shoot"}]}]})");
    auto& on = o.AddComponent<Shooter>();
    auto& off = o.AddComponent<Shooter>();
    // Both behaviours are on for this one frame, which is where the single off.frames comes from.
    Frames(1, kStep);
    off.SetEnabled(false);
    // Four steps of 0.125 s make 0.5 s, the length of the looping state, so each such block passes
    // the 0.25 s mark once.
    Frames(4, kStep);  // one round: one event
    EXPECT_EQ(on.shots, 1);
    EXPECT_EQ(off.shots, 0);
    EXPECT_EQ(off.frames, 1) << "no per-frame calls either";
    EXPECT_EQ(engine().GetLog().Count("No entry point"), 0u) << "another behaviour took it";

    on.SetEnabled(false);
    Frames(4, kStep);
    // The log keeps its lines between blocks. The count was 0 after the first block, so this 1
    // comes from the second alone.
    EXPECT_EQ(engine().GetLog().Count("No entry point Shoot on 'Pool'"), 1u) << "nobody heard it";
    off.SetEnabled(true);
    Frames(4, kStep);
    // The event that passed while both were off is not made up for: the count is 1, not 2.
    EXPECT_EQ(off.shots, 1);
    EXPECT_EQ(on.shots, 1);
}

TEST_F(SwitchedOff, AStateWithASpriteShowsItAndOneWithoutKeepsTheCurrentOne) {
    GameObject& o = Make(R"({"states": [{"name": "Idle", "length": 0.25, "sprite": "Idle1"},
                                        {"name": "Blink", "length": 0.25}],
                             "transitions": [{"from": "Idle", "to": "Blink", "exitTime": true},
                                             {"from": "Blink", "to": "Idle", "exitTime": true}]})");
    auto& sprite = *o.GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.sprite, "Idle1") << "entered when the controller is set";
    sprite.sprite = "Other";
    // Idle ends at 0.25 s and Blink at 0.5 s. Three steps reach 0.375 s, inside Blink; two more
    // reach 0.625 s, back in Idle, whose entry writes its sprite over "Other".
    Frames(3, kStep);
    EXPECT_EQ(sprite.sprite, "Other") << "Blink names no sprite";
    Frames(2, kStep);
    EXPECT_EQ(sprite.sprite, "Idle1");
}

}  // namespace
