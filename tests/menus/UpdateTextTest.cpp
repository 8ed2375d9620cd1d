/*
 * Tests how UpdateText picks the language when a scene starts and how a player's choice is
 * applied, stored and saved. The choice lives in the static LevelSystem::setLanguageID, where -1
 * means none was made, and it passes from there to the save file and to the next scene. The
 * selected locale belongs to each engine's Localization system, which must be given its table
 * before an UpdateText is placed. Selection at the start takes a few frames, whereas
 * ChangeLanguage acts at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "menus/UpdateText.h"
#include "platform/core/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Text.h"
#include "progress/LevelSystem.h"
#include "progress/ProgressFixture.h"
#include "progress/SaveSystem.h"

namespace {

// The order of AddLocale fixes the ids used throughout: 0 is English and 1 is Hungarian.
std::shared_ptr<const engine::LocalizationTable> TwoLanguages() {
    auto table = std::make_shared<engine::LocalizationTable>();
    table->AddLocale({"English", "en"});
    table->AddLocale({"Hungarian", "hu"});
    table->AddText("Play", 0, "Play");
    table->AddText("Play", 1, "Játék");
    return table;
}

// The language of a device is an engine setting, so each case gets an engine of its own.
class Language : public testing_support::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        Use(engine());
    }

    static void Use(engine::Engine& e) { e.System<engine::Localization>().SetTable(TwoLanguages()); }

    static UpdateText& PlaceLanguage(engine::Engine& e) {
        e.BeginCreationGroup();
        engine::GameObject& go = e.CreateObject("Language");
        // This text differs from both translations, so a label still reading "authored" shows that
        // no locale has been applied.
        go.AddComponent<engine::Text>().text = "authored";
        go.AddComponent<engine::LocalizedText>().key = "Play";
        auto& update = go.AddComponent<UpdateText>();
        e.EndCreationGroup();
        return update;
    }
    // Matches only the start of a warning. The callers end their text with a space after the
    // index, so that index 2 is not mistaken for 20.
    bool Warned(std::string_view text) {
        for (const auto& line : TheLog().Lines())
            if (line.level == engine::Log::Level::Warning && line.text.starts_with(text)) return true;
        return false;
    }
    static int Selected(engine::Engine& e) { return e.System<engine::Localization>().SelectedLocaleIndex(); }
    static const std::string& Label(const UpdateText& u) { return u.gameObject().GetComponent<engine::Text>()->text; }
};

struct StartCase {
    const char* name;
    int stored;
    const char* device;
    int selected;
};

class StartCases : public Language, public testing::WithParamInterface<StartCase> {};

TEST_P(StartCases, SelectsTheStoredChoiceOrElseTheDevicesLanguage) {
    const StartCase& c = GetParam();
    engine::Engine::Settings settings;
    settings.persistentDataPath = DataDir();
    settings.systemLanguage = c.device;
    engine::Engine device(settings);
    Use(device);
    // The choice is static rather than part of an engine, so it has to be set before the component
    // starts in the new one.
    LevelSystem::setLanguageID = c.stored;
    UpdateText& update = PlaceLanguage(device);

    // One step is too early for a selection; the two after it let the initialisation complete.
    device.Step(1.0f / 60);
    EXPECT_EQ(Selected(device), -1) << "nothing is selected before the initialisation completes";
    EXPECT_EQ(Label(update), "authored");
    device.RunFrames(2, 1.0f / 60);
    EXPECT_EQ(Selected(device), c.selected);
    EXPECT_EQ(update.localeId, c.selected);
    EXPECT_EQ(Label(update), c.selected == 1 ? "Játék" : "Play");
    EXPECT_EQ(LevelSystem::setLanguageID, c.stored) << "the device's choice is not stored";
    EXPECT_TRUE(Entries().empty()) << "and not saved";
}

// German is not in the table, so that device falls back to locale 0. In the last two cases the
// stored id and the device disagree, and the stored id wins.
INSTANTIATE_TEST_SUITE_P(Choices, StartCases,
                         testing::Values(StartCase{"NoChoiceOnAGermanDevice", -1, "German", 0},
                                         StartCase{"NoChoiceOnAHungarianDevice", -1, "Hungarian", 1},
                                         StartCase{"NoChoiceOnAnEnglishDevice", -1, "English", 0},
                                         StartCase{"EnglishChosenOnAHungarianDevice", 0, "Hungarian", 0},
                                         StartCase{"HungarianChosenOnAnEnglishDevice", 1, "English", 1}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(Language, ChangeLanguageSelectsAtOnceStoresAndSavesAndTheNextSceneFollows) {
    UpdateText& update = PlaceLanguage(engine());
    Frames(3);
    ASSERT_EQ(Selected(engine()), 0);
    // No frame is run between this call and the checks, so selection, label and stored id must all
    // change immediately.
    update.ChangeLanguage(1);
    EXPECT_EQ(Selected(engine()), 1);
    EXPECT_EQ(Label(update), "Játék");
    EXPECT_EQ(LevelSystem::setLanguageID, 1);
    EXPECT_EQ(update.localeId, 0) << "the start's id is kept";
    const auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->setLanguageID, 1);

    engine().RegisterScene(7, [](engine::Engine& e) { PlaceLanguage(e); });
    // Taking the id from the loaded save makes the next scene start from what the file really
    // held.
    LevelSystem::setLanguageID = saved->setLanguageID;
    engine().LoadScene(7);
    Frames(3);
    auto* next = engine().FindObjectOfType<UpdateText>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->localeId, 1);
    EXPECT_EQ(Label(*next), "Játék");
}

TEST_F(Language, AnIdOutsideTheListSelectsNothingAndNeverReachesTheSaveFile) {
    UpdateText& update = PlaceLanguage(engine());
    Frames(3);
    // Starting from a valid choice of 1 makes a wrong write visible: 2 is just past the end of the
    // list, -1 lies before it, and each must leave the selection, the stored id and the file at 1.
    update.ChangeLanguage(1);
    for (int id : {2, -1, 1000000}) {
        SCOPED_TRACE(id);
        update.ChangeLanguage(id);
        EXPECT_EQ(Selected(engine()), 1);
        EXPECT_EQ(LevelSystem::setLanguageID, 1);
        EXPECT_EQ(SaveSystem::LoadGame()->setLanguageID, 1);
    }
    EXPECT_TRUE(Warned("No locale at index 2 "));
}

TEST_F(Language, AStoredIdOutsideTheListStartsTheSceneWithAWarning) {
    LevelSystem::setLanguageID = 5;
    UpdateText& update = PlaceLanguage(engine());
    Frames(3);
    // The component keeps the stored id even though nothing could be selected with it, so localeId
    // alone does not prove that a locale is active.
    EXPECT_EQ(update.localeId, 5);
    EXPECT_EQ(Selected(engine()), -1);
    EXPECT_EQ(Label(update), "authored");
    EXPECT_TRUE(Warned("No locale at index 5 "));
}

}  // namespace
