/*
 * Checks the localization system from its table to the labels on screen. The fixture gives the
 * system a small table of two locales, and selecting one by index rewrites the text of the labels
 * being followed. Before any selection labels keep their authored text, and labels made later take
 * the selection over at once. Other tests cover the awaited initialisation, scene reloads, indexes
 * out of range and the refusal of malformed tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizationTable.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// "Back" has no Hungarian text on purpose, so the tests can watch it fall back to English, the
// first locale in the list.
std::shared_ptr<const LocalizationTable> Table() {
    return std::make_shared<const LocalizationTable>(LocalizationTable::FromJson(nlohmann::json::parse(R"({
      "locales": [{"name": "English", "code": "en"}, {"name": "Hungarian", "code": "hu"}],
      "texts": {"Play": {"en": "Play", "hu": "Játék"}, "Back": {"en": "Back"}}
    })")));
}

// Waits on the initialisation as a scene's sequence would, noting the frame it resumed in.
struct Waiter : Behaviour {
    unsigned long resumedIn = 0;
    // Start runs in the behaviour's first frame, so the operation is first asked for there and not
    // when the object is made.
    void Start() override { StartSequence(Wait()); }
    Sequence Wait() {
        co_await WaitUntilDone(engine().System<Localization>().InitializationOperation());
        resumedIn = engine().FrameCount();
    }
};

class LocalizationTest : public testing_support::EngineFixture {
protected:
    void SetUp() override { loc().SetTable(Table()); }
    Localization& loc() { return engine().System<Localization>(); }
    // Made as a scene makes it: every field set before the creation handlers run.
    Text& Label(const std::string& key, const std::string& authored = "authored") {
        engine().BeginCreationGroup();
        GameObject& go = Object(key);
        auto& text = go.AddComponent<Text>();
        text.text = authored;
        // The key is assigned only after AddComponent has returned. The open creation group holds
        // the handlers back until then; without it they would run with an empty key.
        go.AddComponent<LocalizedText>().key = key;
        engine().EndCreationGroup();
        return text;
    }
};

TEST_F(LocalizationTest, TheLocaleListKeepsItsAuthoredOrder) {
    ASSERT_EQ(loc().AvailableLocales().size(), 2u);
    EXPECT_EQ(loc().AvailableLocales()[0].name, "English");
    EXPECT_EQ(loc().AvailableLocales()[1].name, "Hungarian");
    // A table alone selects nothing, and -1 stands for no selection.
    EXPECT_EQ(loc().SelectedLocaleIndex(), -1);
}

TEST_F(LocalizationTest, InitialisationCompletesInALaterFrameAndTheWaiterResumesThen) {
    auto& waiter = Object("Waiter").AddComponent<Waiter>();
    Frames(1);
    // The frame in which the waiter asked. Initialisation must not be complete yet, and the 0 in
    // resumedIn shows that the sequence is still suspended.
    const unsigned long asked = engine().FrameCount();
    EXPECT_FALSE(loc().IsInitialized());
    EXPECT_EQ(waiter.resumedIn, 0u);
    Frames(2);
    EXPECT_TRUE(loc().IsInitialized());
    EXPECT_GT(waiter.resumedIn, asked);
    EXPECT_TRUE(loc().InitializationOperation().IsDone()) << "once done it stays done";
}

TEST_F(LocalizationTest, LabelsFollowTheSelectionAndKeepTheirTextUntilOne) {
    Text& play = Label("Play");
    Text& back = Label("Back");
    Text& unknown = Label("Nope");
    // The table does have a text for "Play", but until a locale is selected the label is left
    // alone.
    EXPECT_EQ(play.text, "authored");
    ASSERT_TRUE(loc().SelectLocale(1));
    EXPECT_EQ(play.text, "Játék");
    EXPECT_EQ(back.text, "Back") << "an untranslated key falls back to the first locale";
    EXPECT_EQ(unknown.text, "Nope") << "then to the key";
    // Made after the selection, so no later change would reach it: it must fetch its text while
    // being created.
    Text& late = Label("Play");
    EXPECT_EQ(late.text, "Játék") << "a label made later shows the selection at once";
    ASSERT_TRUE(loc().SelectLocale(0));
    EXPECT_EQ(play.text, "Play");
}

TEST_F(LocalizationTest, TheSelectionOutlivesSceneLoadsAndDestroyedLabelsAreSkipped) {
    engine().RegisterScene(1, [](Engine& e) {
        GameObject& go = e.CreateObject("Title");
        go.AddComponent<Text>();
        go.AddComponent<LocalizedText>().key = "Play";
    });
    engine().LoadScene(1);
    Frames(1);
    loc().SelectLocale(1);
    // Destroys the title that followed the selection and builds a new one, which must show
    // Hungarian without another call to SelectLocale.
    engine().LoadScene(1);
    Frames(1);
    EXPECT_EQ(engine().FindObjectByName("Title")->GetComponent<Text>()->text, "Játék");
    // The first title's label is gone by now, and changing the locale must pass over it and still
    // succeed.
    EXPECT_TRUE(loc().SelectLocale(0));
}

TEST_F(LocalizationTest, ReloadsWithoutASelectionDoNotPileUpGoneLabels) {
    engine().RegisterScene(1, [](Engine& e) {
        for (int i = 0; i < 8; ++i) e.CreateObject("Label").AddComponent<LocalizedText>();
    });
    // Makes 1600 labels in all, of which only 8 are alive at a time. No locale is ever selected,
    // so gone labels cannot be left for a selection to clear away.
    for (int load = 0; load < 200; ++load) {
        engine().LoadScene(1);
        Frames(1);
    }
    // The bound leaves room for some gone labels to linger between clean-ups, but not for a number
    // that grows with the loads.
    EXPECT_LT(loc().FollowedLabels(), 40u);
}

TEST_F(LocalizationTest, AnIndexOutsideTheListChangesNothing) {
    Text& play = Label("Play");
    loc().SelectLocale(1);
    // 2 is the first index past the two locales, and -1 is refused too, although it is what
    // SelectedLocaleIndex reports before a selection: it cannot be used to clear one.
    for (int index : {2, -1, -2, 1 << 30}) {
        EXPECT_FALSE(loc().SelectLocale(index)) << index;
        EXPECT_EQ(loc().SelectedLocaleIndex(), 1);
    }
    EXPECT_EQ(play.text, "Játék");
}

TEST(LocalizationTableTest, RefusesMalformedTables) {
    // In order: no locales at all, a locale without a code, a name used twice, a text for a locale
    // that is not listed, a text that is a number, and a member the format does not know.
    const char* cases[] = {
        R"({"locales": []})",
        R"({"locales": [{"name": "English"}]})",
        R"({"locales": [{"name": "English", "code": "en"}, {"name": "English", "code": "hu"}]})",
        R"({"locales": [{"name": "English", "code": "en"}], "texts": {"Play": {"de": "Spielen"}}})",
        R"({"locales": [{"name": "English", "code": "en"}], "texts": {"Play": {"en": 3}}})",
        R"({"locales": [{"name": "English", "code": "en"}], "extra": 1})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Every case is valid JSON, so the exception has to come from FromJson. A syntax error
        // would make parse throw the JSON library's own type, which is not invalid_argument.
        EXPECT_THROW(LocalizationTable::FromJson(nlohmann::json::parse(text)), std::invalid_argument);
    }
}

}  // namespace
