/*
 * Checks which callbacks a Button runs and when it refuses to run them. The fixture puts the
 * button under a panel under a canvas, so that it can be blocked at each level, and gives a
 * separate target two receiver components. Click, Press and Release go through the button's
 * callback lists, and the receivers append what reached them to the shared calls list, whose order
 * the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

// Shared by both receiver types so that the order of calls across components can be seen; SetUp
// empties it for each test.
std::vector<std::string> calls;

// Its entry points take nothing, a bool and an int, to cover the ways an argument is passed on.
struct Receiver : Behaviour {
    void Clicked() { calls.push_back("Receiver.Clicked"); }
    void Held(bool value) { calls.push_back(std::string("Receiver.Held ") + (value ? "true" : "false")); }
    void Pick(int n) { calls.push_back("Receiver.Pick " + std::to_string(n)); }
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Entry("Clicked", &Receiver::Clicked);
        t.Entry("Held", &Receiver::Held);
        t.Entry("Pick", &Receiver::Pick);
    }
};

// Has an entry point with the same name as one of Receiver's, so a callback that names no
// component reaches both.
struct Other : Behaviour {
    void Clicked() { calls.push_back("Other.Clicked"); }
    static void Describe(TypeBuilder<Other>& t) { t.Entry("Clicked", &Other::Clicked); }
};

class ButtonTest : public testing_support::EngineFixture {
protected:
    // Receiver is added before Other, and the expected order of a callback without a component
    // follows from that.
    void SetUp() override {
        calls.clear();
        auto& registry = engine().System<TypeRegistry>();
        registry.Register<Receiver>("Receiver");
        registry.Register<Other>("Other");
        target = &Object("Target");
        target->AddComponent<Receiver>();
        target->AddComponent<Other>();
        canvas = &Object("Canvas").AddComponent<Canvas>();
        panel = &engine().CreateObject("Panel", &canvas->gameObject());
        button = &engine().CreateObject("Button", panel).AddComponent<Button>();
    }
    // An empty component addresses the target's components that have the entry point. An empty
    // argument leaves room for the value of the event, such as true for a press.
    Callback To(const char* entry, const char* component = "", Argument arg = {}) {
        return Callback{Ref<GameObject>(target), component, entry, std::move(arg)};
    }

    GameObject* target = nullptr;
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsItsCallbacksInOrderOnTheTargetOrOneOfItsComponents) {
    // Three callbacks make four calls, because the first names no component and so runs on
    // Receiver and then on Other.
    button->onClick = {To("Clicked"), To("Clicked", "Other"), To("Pick", "Receiver", 4)};
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Receiver.Clicked", "Other.Clicked", "Other.Clicked", "Receiver.Pick 4"}));
}

TEST_F(ButtonTest, PressAndReleasePassTrueAndFalseUnlessTheCallbackBindsItsOwnArgument) {
    // The first callback takes the press's true, the second keeps its own false, and the third
    // calls an entry point without parameters, which simply gets no value.
    button->onPress = {To("Held"), To("Held", "Receiver", false), To("Clicked", "Receiver")};
    button->onRelease = {To("Held", "Receiver")};
    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->Release());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(calls, (std::vector<std::string>{"Receiver.Held true", "Receiver.Held false", "Receiver.Clicked",
                                               "Receiver.Held false"}));
}

struct Unusable {
    const char* name;
    // Makes the button unusable (true) and usable again (false).
    void (*apply)(Button&, Canvas& outer, GameObject& panel, bool unusable);
};

// Reuses a canvas that is already there, so that the call that shows it again acts on the same
// canvas the first call hid.
Canvas& CanvasOf(GameObject& go) {
    auto* c = go.GetComponent<Canvas>();
    return c ? *c : go.AddComponent<Canvas>();
}

class ButtonNotUsable : public ButtonTest, public testing::WithParamInterface<Unusable> {};

TEST_P(ButtonNotUsable, RunsNothingUntilItIsUsableAgain) {
    button->onClick = {To("Clicked", "Receiver")};
    button->onPress = {To("Held", "Receiver")};
    button->onRelease = {To("Held", "Receiver")};
    ASSERT_TRUE(button->IsUsable());
    GetParam().apply(*button, *canvas, *panel, true);
    EXPECT_FALSE(button->IsUsable());
    EXPECT_FALSE(button->Click());
    EXPECT_FALSE(button->Press());
    // The refused Press left nothing held, so there is nothing to release. A press accepted
    // earlier would be let go, as the held button test shows.
    EXPECT_FALSE(button->Release());
    EXPECT_TRUE(calls.empty());

    // Undoing the obstacle has to be enough: no callback is set again before the click.
    GetParam().apply(*button, *canvas, *panel, false);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"Receiver.Clicked"}));
}

// The cases block the button itself, its object, its parent, and a canvas at three depths. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonNotUsable,
    testing::Values(
        Unusable{"NotInteractable", [](Button& b, Canvas&, GameObject&, bool u) { b.interactable = !u; }},
        Unusable{"SwitchedOff", [](Button& b, Canvas&, GameObject&, bool u) { b.SetEnabled(!u); }},
        Unusable{"ObjectInactive", [](Button& b, Canvas&, GameObject&, bool u) { b.gameObject().SetActive(!u); }},
        Unusable{"ParentInactive", [](Button&, Canvas&, GameObject& p, bool u) { p.SetActive(!u); }},
        Unusable{"OuterCanvasHidden", [](Button&, Canvas& c, GameObject&, bool u) { c.SetShown(!u); }},
        Unusable{"InnerCanvasHidden", [](Button&, Canvas&, GameObject& p, bool u) { CanvasOf(p).SetShown(!u); }},
        Unusable{"OwnCanvasHidden",
                 [](Button& b, Canvas&, GameObject&, bool u) { CanvasOf(b.gameObject()).SetShown(!u); }}),
    [](const testing::TestParamInfo<Unusable>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, HeldButtonIsLetGoEvenAfterItsCanvasIsHidden) {
    button->onPress = {To("Held", "Receiver")};
    button->onRelease = {To("Held", "Receiver")};
    ASSERT_TRUE(button->Press());
    // Hidden between press and release, the button is no longer usable, but the press it accepted
    // still has to be matched by one release.
    canvas->SetShown(false);
    EXPECT_TRUE(button->Release()) << "otherwise whatever it holds would stay held";
    EXPECT_FALSE(button->Release()) << "once let go, a hidden button does nothing";
    EXPECT_EQ(calls, (std::vector<std::string>{"Receiver.Held true", "Receiver.Held false"}));
}

TEST_F(ButtonTest, CallbackWhoseTargetIsGoneIsSkippedAndAMissingComponentIsReported) {
    GameObject& doomed = Object("Doomed");
    doomed.AddComponent<Receiver>();
    // In order: a target that will be destroyed, a component the target lacks, a callback with no
    // target at all, and a good one. The good one comes last to show that the others do not end
    // the run.
    button->onClick = {Callback{Ref<GameObject>(doomed), "", "Clicked", {}}, To("Clicked", "Missing"), Callback{},
                       To("Clicked", "Receiver")};
    engine().Destroy(doomed);
    // The destruction takes effect with a frame, so the reference is still live until one has run.
    Frames(1);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"Receiver.Clicked"}));
    // The warning names the component, the object and the entry point, which is what someone needs
    // to find the faulty callback.
    EXPECT_TRUE(engine().GetLog().Contains(Log::Level::Warning, "No Missing on 'Target' for Clicked"));
}

TEST_F(ButtonTest, AnImageOnItsObjectThatReceivesNoTouchesKeepsClicksAway) {
    button->onClick = {To("Clicked", "Receiver")};
    auto& image = button->gameObject().AddComponent<Image>();
    // The image sits on the button's own object, so refusing touches there makes the button
    // unusable even though its own settings are unchanged.
    image.SetReceivesTouches(false);
    EXPECT_FALSE(button->IsUsable());
    EXPECT_FALSE(button->Click());
    image.SetReceivesTouches(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"Receiver.Clicked"}));
}

}  // namespace
