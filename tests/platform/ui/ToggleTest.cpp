/*
 * Checks that a Toggle tells its callbacks about changes of state and nothing else. SetUp hooks
 * one toggle to three callbacks on a Switchboard, which lists what it receives. The tests then
 * change the state from code, silently, or through Click, and compare that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"

using namespace engine;

namespace {

// Keeps its list in the component, so each test starts with an empty one without clearing
// anything.
struct Switchboard : Behaviour {
    std::vector<std::string> calls;
    void SetMusic(bool on) { calls.push_back(std::string("music ") + (on ? "on" : "off")); }
    void Refresh() { calls.push_back("refresh"); }
    static void Describe(TypeBuilder<Switchboard>& t) {
        t.Entry("SetMusic", &Switchboard::SetMusic);
        t.Entry("Refresh", &Switchboard::Refresh);
    }
};

class ToggleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        engine().System<TypeRegistry>().Register<Switchboard>("Switchboard");
        board = &Object("Settings").AddComponent<Switchboard>();
        toggle = &Object("MusicToggle").AddComponent<Toggle>();
        Ref<GameObject> target(board->gameObject());
        // The first callback gets the new state, the second takes no argument, and the third is
        // bound to true whatever the state is.
        toggle->onValueChanged = {Callback{target, "Switchboard", "SetMusic", {}}, Callback{target, "", "Refresh", {}},
                                  Callback{target, "", "SetMusic", true}};
    }
    Switchboard* board = nullptr;
    Toggle* toggle = nullptr;
};

TEST_F(ToggleTest, ChangedStateReachesTheCallbacksAndAnUnchangedOneDoesNot) {
    toggle->SetIsOn(true);
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_FALSE(toggle->IsOn());
    // Two real changes times three callbacks give six entries; the repeated SetIsOn(true) adds
    // none.
    EXPECT_EQ(board->calls, (std::vector<std::string>{"music on", "refresh", "music on",  //
                                                      "music off", "refresh", "music on"}))
        << "the third callback binds its own argument";
}

TEST_F(ToggleTest, StateSetWithoutNotifyRunsNoCallback) {
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    // The silent call already changed the state, so this one finds nothing to change.
    toggle->SetIsOn(true);
    EXPECT_TRUE(board->calls.empty());
}

TEST_F(ToggleTest, ATouchFlipsTheStateAndNotifiesUnlessTheToggleCannotBeUsed) {
    EXPECT_TRUE(toggle->Click());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(board->calls.front(), "music on");
    board->calls.clear();
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Click());
    // Each obstacle is removed before the next is set up, so every refusal has one cause.
    toggle->interactable = true;
    toggle->gameObject().SetActive(false);
    EXPECT_FALSE(toggle->Click());
    toggle->gameObject().SetActive(true);
    auto& panel = Object("Panel").AddComponent<Canvas>();
    toggle->gameObject().SetParent(&panel.gameObject());
    panel.SetShown(false);
    EXPECT_FALSE(toggle->Click());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(board->calls.empty());
}

}  // namespace
