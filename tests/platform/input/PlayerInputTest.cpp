/*
 * Checks how a named action travels from PlayerInput to the behaviours on the same object. Deliver
 * puts "On" before the action's name and calls the entry of that name on each behaviour that has
 * one. Entries are declared in Describe, and the fixture registers both types before making the
 * objects. The handlers note what they received, so the tests can see who was called and with
 * what.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/input/PlayerInput.h"

using namespace engine;

namespace {

struct Pilot : Behaviour {
    Vec2 moved{};
    std::vector<std::string> calls;
    void OnMove(const InputContext& ctx) {
        // Reads the value through the accessor, while Camera takes the field directly; the first
        // test expects both to give the same vector.
        moved = ctx.ReadVec2();
        calls.push_back("OnMove");
    }
    void OnJump(const InputContext& ctx) { calls.push_back(ctx.IsPressed() ? "OnJump pressed" : "OnJump released"); }
    void OnThisIsAnActionWithAVeryLongNameThatNoBufferOnTheStackWouldHold(const InputContext&) {
        calls.push_back("long");
    }
    // Handlers are found by these texts and not by the C++ names, so renaming a method alone
    // leaves its action unchanged.
    static void Describe(TypeBuilder<Pilot>& t) {
        t.Entry("OnMove", &Pilot::OnMove);
        t.Entry("OnJump", &Pilot::OnJump);
        t.Entry("OnThisIsAnActionWithAVeryLongNameThatNoBufferOnTheStackWouldHold",
                &Pilot::OnThisIsAnActionWithAVeryLongNameThatNoBufferOnTheStackWouldHold);
    }
};

// Listens to Move only.
struct Camera : Behaviour {
    Vec2 moved{};
    void OnMove(const InputContext& ctx) { moved = ctx.value; }
    static void Describe(TypeBuilder<Camera>& t) { t.Entry("OnMove", &Camera::OnMove); }
};

class PlayerInputTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        auto& registry = engine().System<TypeRegistry>();
        registry.Register<Pilot>("Pilot");
        registry.Register<Camera>("Camera");
        GameObject& go = Object("Player");
        // Added before the two behaviours that handle actions, so delivery must also find
        // components that join the object later.
        input = &go.AddComponent<PlayerInput>();
        pilot = &go.AddComponent<Pilot>();
        camera = &go.AddComponent<Camera>();
        // Has the same type and handlers as the pilot but sits on another object, so a call noted
        // here would mean that delivery is not limited to its own object.
        bystander = &Object("Bystander").AddComponent<Pilot>();
    }
    // The phase is Performed even for (0, 0), so pressed and released in these tests differ by the
    // value alone.
    static InputContext Value(float x, float y) { return InputContext{Vec2{x, y}, InputContext::Phase::Performed}; }

    PlayerInput* input = nullptr;
    Pilot* pilot = nullptr;
    Camera* camera = nullptr;
    Pilot* bystander = nullptr;
};

TEST_F(PlayerInputTest, ActionReachesTheOnHandlerOfEveryBehaviourOfItsObject) {
    input->Deliver("Move", Value(0.5f, -1));
    input->Deliver("Jump", Value(1, 0));
    input->Deliver("Jump", Value(0, 0));
    input->Deliver("Dash", Value(1, 0));  // nobody handles it
    input->Deliver("move", Value(9, 9));  // names are case-sensitive
    input->Deliver("ThisIsAnActionWithAVeryLongNameThatNoBufferOnTheStackWouldHold", Value(1, 0));
    EXPECT_EQ(pilot->moved, Vec2(0.5f, -1));
    EXPECT_EQ(camera->moved, Vec2(0.5f, -1));
    // The list is exact: "Dash" and the lower-case "move" leave no entry, and a behaviour without
    // a handler, as Camera is for "Jump", is passed over.
    EXPECT_EQ(pilot->calls, (std::vector<std::string>{"OnMove", "OnJump pressed", "OnJump released", "long"}));
    EXPECT_TRUE(bystander->calls.empty());
}

TEST_F(PlayerInputTest, NothingArrivesWhileSwitchedOffOrInactiveOrAtASwitchedOffBehaviour) {
    input->SetEnabled(false);
    input->Deliver("Move", Value(1, 0));
    input->SetEnabled(true);
    input->gameObject().SetActive(false);
    input->Deliver("Move", Value(1, 0));
    input->gameObject().SetActive(true);
    // Covers both attempts above, the one with the component switched off and the one with the
    // whole object inactive.
    EXPECT_TRUE(pilot->calls.empty());

    camera->SetEnabled(false);
    input->Deliver("Move", Value(0, 1));
    EXPECT_EQ(pilot->moved, Vec2(0, 1));
    // Still the initial value: a switched-off behaviour is skipped while its neighbour on the same
    // object gets the action.
    EXPECT_EQ(camera->moved, Vec2(0, 0));
}

}  // namespace
