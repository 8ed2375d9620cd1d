/*
 * Checks how the sound settings travel between the stored preferences, a shared record, the
 * toggles and the volumes of the sound service. A settings screen with a canvas reads the
 * preferences into the record at start, applies toggle moves at once and stores them on OK. A
 * settings object without a canvas, as a level has, skips the preferences and applies the record
 * as it stands. Further tests cover damaged entries, the erase of progress, and records that come
 * from a scene's assets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include "menus/LevelButton.h"
#include "menus/MenuFixture.h"
#include "menus/Settings.h"
#include "menus/SettingsData.h"

#include "platform/binding/TypeRegistry.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"

namespace {

// Must match the written text exactly, without spaces and in this member order, because it is
// compared as a string.
constexpr const char* kStoredOn = R"({"isMusicEnabled":true,"isSoundEnabled":true,"musicVolume":0.8})";

class SettingsScreen : public menu_test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The test keeps its own share of the record, so it can change the values before placing a
        // screen and see afterwards what the screen wrote into them.
        record = std::make_shared<SettingsData>();
        record->musicVolume = 0.8f;
    }

    // The screen: a canvas of its own, two toggles bound to their handlers, two indicators.
    Settings& PlaceScreen(bool musicAuthored = true, bool soundAuthored = true) {
        Place();
        engine::GameObject& go = engine().CreateObject("SettingsScreen");
        go.AddComponent<engine::Canvas>();
        auto& settings = go.AddComponent<Settings>();
        // Assigned inside the creation group, since the start code reads the record and would
        // otherwise run without it.
        settings.settingsData = record;
        auto& music = Widget<engine::Toggle>("MusicToggle", &go);
        auto& sound = Widget<engine::Toggle>("SoundToggle", &go);
        // The authored state is set silently and before the handlers are bound, so placing the
        // screen does not count as a move of the toggle.
        music.SetIsOnWithoutNotify(musicAuthored);
        sound.SetIsOnWithoutNotify(soundAuthored);
        // The handler is named by type and method, which works because the fixture's SetUp has
        // registered the menu types.
        music.onValueChanged.push_back({go, "Settings", "EnableMusic", {}});
        sound.onValueChanged.push_back({go, "Settings", "EnableSound", {}});
        settings.musicToggle = music;
        settings.soundToggle = sound;
        settings.musicToggleIndicator = Widget<engine::Image>("MusicOff", &go);
        settings.soundToggleIndicator = Widget<engine::Image>("SoundOff", &go);
        Placed();
        Frames(1);
        return settings;
    }

    // A level's settings object: no canvas, only the record.
    Settings& PlaceApplier() {
        // Without a canvas the same component takes its other path at start: both switches are
        // applied and nothing is read from the preferences.
        Place();
        auto& settings = engine().CreateObject("LevelSettings").AddComponent<Settings>();
        settings.settingsData = record;
        Placed();
        Frames(1);
        return settings;
    }

    static void Store(const std::string& text) {
        // Takes any text, valid or not, which lets the tests for damaged entries use the same
        // path. It has to be called before the screen is placed, because the entry is read at
        // start.
        engine::PlayerPrefs::SetString("Settings", text);
        engine::PlayerPrefs::Save();
    }
    std::string StoredFile() const {
        // Reads the file itself and not the preferences in memory, so it shows what has really
        // been saved.
        const auto bytes = Get(DataDir() + "/" + engine::Preferences::kFileName);
        return std::string(bytes.begin(), bytes.end());
    }
    float Volume(const std::string& name) const { return Entry(name).source->Volume(); }

    std::shared_ptr<SettingsData> record;
};

TEST_F(SettingsScreen, WithNothingStoredTheTogglesShowTheAuthoredRecord) {
    // The toggles are authored on, so the sound toggle can only end up off by taking its value
    // from the record.
    record->isSoundEnabled = false;
    Settings& s = PlaceScreen(true, true);
    EXPECT_TRUE(s.musicToggle->IsOn());
    EXPECT_FALSE(s.soundToggle->IsOn());
    EXPECT_FALSE(s.musicToggleIndicator->IsShown());
    EXPECT_TRUE(s.soundToggleIndicator->IsShown());
    EXPECT_FLOAT_EQ(Volume("MainTheme"), 0.8f) << "the music switch is applied with the record's volume";
    EXPECT_FLOAT_EQ(Volume("JumpSound"), 0.9f) << "the sound switch is not applied at start";
    EXPECT_TRUE(engine().BackKeyLeavesApp());
}

TEST_F(SettingsScreen, MusicStoredOffSilencesEveryMusicEntryAndShowsItsIndicator) {
    Store(R"({"isMusicEnabled":false,"isSoundEnabled":true,"musicVolume":0.8})");
    Settings& s = PlaceScreen();
    EXPECT_FALSE(s.musicToggle->IsOn());
    EXPECT_TRUE(s.musicToggleIndicator->IsShown());
    EXPECT_FALSE(record->isMusicEnabled);
    EXPECT_FLOAT_EQ(Volume("MainTheme"), 0);
    EXPECT_FLOAT_EQ(Volume("BossTheme"), 0);
    // The menu sound is an effect and keeps its level of 0.3, as the music switch touches only
    // entries marked as music.
    EXPECT_FLOAT_EQ(Volume("Menu"), 0.3f);
}

TEST_F(SettingsScreen, TheStoredVolumeOverridesTheAuthoredOne) {
    Store(R"({"isMusicEnabled":true,"isSoundEnabled":true,"musicVolume":0.25})");
    PlaceScreen();
    // The stored volume is written into the shared record, and the music then plays at that level.
    EXPECT_FLOAT_EQ(record->musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(Volume("MainTheme"), 0.25f);
}

TEST_F(SettingsScreen, MovingATogglesAppliesItAtOnceButOnlyOkStoresIt) {
    Settings& s = PlaceScreen();
    s.musicToggle->Click();
    s.soundToggle->Click();
    EXPECT_FLOAT_EQ(Volume("MainTheme"), 0);
    EXPECT_FLOAT_EQ(Volume("JumpSound"), 0);
    EXPECT_TRUE(s.soundToggleIndicator->IsShown());
    // The click has changed the volumes and the indicator, but the record keeps its old value
    // until OK.
    EXPECT_TRUE(record->isMusicEnabled);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Settings"));

    s.OkSave();
    EXPECT_TRUE(IsPlaying("Menu"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Settings"),
              R"({"isMusicEnabled":false,"isSoundEnabled":false,"musicVolume":0.8})");
    // The settings are JSON text inside a JSON file, so their quotes are escaped there and the
    // search text contains the backslashes.
    EXPECT_NE(StoredFile().find(R"(\"isMusicEnabled\":false)"), std::string::npos) << StoredFile();
    EXPECT_FALSE(record->isMusicEnabled);
}

TEST_F(SettingsScreen, OkWithoutAChangeStillPlaysRewritesAndSaves) {
    Settings& s = PlaceScreen();
    ASSERT_TRUE(Entries().empty());
    // Saving does not depend on a change: the full entry is written even when the toggles still
    // match the record.
    s.OkSave();
    EXPECT_TRUE(IsPlaying("Menu"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Settings"), kStoredOn);
    EXPECT_NE(StoredFile().find("musicVolume"), std::string::npos);
}

TEST_F(SettingsScreen, TogglesMovedWithoutOkFallBackWhenTheScreenStartsAgain) {
    Store(kStoredOn);
    Settings& first = PlaceScreen();
    first.musicToggle->Click();
    EXPECT_FLOAT_EQ(Volume("MainTheme"), 0);
    // The first screen goes away without OK, so its move of the music toggle was never stored. The
    // second is authored with both toggles off, and finding music on shows that the stored entry
    // decides.
    engine().Destroy(first.gameObject());
    Frames(1);
    Settings& again = PlaceScreen(false, false);
    EXPECT_TRUE(again.musicToggle->IsOn());
    EXPECT_FLOAT_EQ(Volume("MainTheme"), 0.8f);
}

struct LevelCase {
    bool music, sound;
    // Expected results: music plays at the record's volume or at 0, and effects at 1 or 0.
    float musicVolume, effectVolume;
};

class LevelSettings : public SettingsScreen, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSettings, ALevelAppliesBothSwitchesFromTheRecordAsItStands) {
    const LevelCase& c = GetParam();
    record->isMusicEnabled = c.music;
    record->isSoundEnabled = c.sound;
    // The stored entry has both switches on and a volume of 0.1, unlike the record's 0.8. If it
    // were read, the volumes would differ from the expected ones.
    Store(R"({"isMusicEnabled":true,"isSoundEnabled":true,"musicVolume":0.1})");
    PlaceApplier();
    EXPECT_FLOAT_EQ(Volume("MainTheme"), c.musicVolume);
    EXPECT_FLOAT_EQ(Volume("Menu"), c.effectVolume);
    EXPECT_FLOAT_EQ(Volume("JumpSound"), c.effectVolume) << "whatever its authored volume";
    EXPECT_FLOAT_EQ(record->musicVolume, 0.8f) << "the preferences are not read";
}

// All four combinations of the two switches. Effects that are on go to full volume, so Menu moves
// from 0.3 and JumpSound from 0.9 to 1.
INSTANTIATE_TEST_SUITE_P(Switches, LevelSettings,
                         testing::Values(LevelCase{true, true, 0.8f, 1}, LevelCase{false, false, 0, 0},
                                         LevelCase{true, false, 0.8f, 0}, LevelCase{false, true, 0, 1}));

struct DamagedCase {
    const char* name;
    const char* stored;
    // What the record should hold afterwards, starting from both switches on and a volume of 0.8.
    bool music, sound;
    float volume;
    bool warned;
};

class DamagedEntry : public SettingsScreen, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedEntry, KeepsTheRecordsValuesForWhatCannotBeRead) {
    const DamagedCase& c = GetParam();
    Store(c.stored);
    PlaceScreen();
    EXPECT_EQ(record->isMusicEnabled, c.music);
    EXPECT_EQ(record->isSoundEnabled, c.sound);
    EXPECT_FLOAT_EQ(record->musicVolume, c.volume);
    EXPECT_EQ(Warned("The stored settings cannot all be read"), c.warned);
    // The volume actually played must follow the repaired record: 0 when music is off, otherwise
    // the record's volume.
    EXPECT_FLOAT_EQ(Volume("MainTheme"), c.music ? c.volume : 0);
}

// Members are judged one at a time. With music off and a volume of 7, the switch is taken over and
// the volume stays 0.8 with a warning. A number in place of a switch or a string in place of a
// volume counts as unreadable, and 1e999 is beyond the range of a double. A missing or unknown
// member is no damage and gives no warning.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedEntry,
    testing::Values(
        DamagedCase{"NotJson", "{isMusicEnabled: nope", true, true, 0.8f, true},
        DamagedCase{"NotAnObject", "[false, false, 0]", true, true, 0.8f, true},
        DamagedCase{"WrongTypes", R"({"isMusicEnabled":"no","isSoundEnabled":0,"musicVolume":"1"})", true, true, 0.8f,
                    true},
        DamagedCase{"VolumeAboveOne", R"({"isMusicEnabled":false,"musicVolume":7})", false, true, 0.8f, true},
        DamagedCase{"NegativeVolume", R"({"musicVolume":-0.5})", true, true, 0.8f, true},
        DamagedCase{"AbsurdNumber", R"({"musicVolume":1e999})", true, true, 0.8f, true},
        DamagedCase{"PartialEntryOverwritesOnlyWhatItHolds", R"({"isSoundEnabled":false})", true, false, 0.8f, false},
        DamagedCase{"UnknownMembersAreIgnored", R"({"isMusicEnabled":false,"extra":[1]})", false, true, 0.8f, false}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// There are no level buttons here, so the erase must also work with nothing to refresh. Times,
// deaths and language differ from their defaults to show that they survive.
TEST_F(SettingsScreen, EraseWithoutLevelButtonsClearsTheListsAndSavesOnly) {
    LevelSystem::levels = {4, 5};
    LevelSystem::gems = {4};
    LevelSystem::deaths = 3;
    LevelSystem::bestTime = 12;
    LevelSystem::timeWorld2 = 40;
    LevelSystem::setLanguageID = 1;
    Settings& s = PlaceScreen();
    StopMenuSound();
    s.EraseDataButton();
    EXPECT_TRUE(LevelSystem::levels.empty());
    EXPECT_TRUE(LevelSystem::gems.empty());
    EXPECT_EQ(LevelSystem::deaths, 3);
    EXPECT_FLOAT_EQ(LevelSystem::bestTime, 12);
    EXPECT_FLOAT_EQ(LevelSystem::timeWorld2, 40);
    EXPECT_EQ(LevelSystem::setLanguageID, 1);
    EXPECT_FALSE(IsPlaying("Menu")) << "erase plays no sound";
    // Read back from the save, which shows that the emptied lists were written out and not just
    // cleared in memory.
    const auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->levelData.empty());
    EXPECT_EQ(saved->deathData, 3);
    EXPECT_EQ(saved->setLanguageID, 1);
}

TEST(SettingsRecord, WritesItsThreeFieldsInOrderWithTheShortestVolume) {
    SettingsData d;
    d.isMusicEnabled = false;
    d.musicVolume = 0.1f;
    // As a double, 0.1f is about 0.10000000149. The text has to be the shortest one that gives the
    // same float again, which is 0.1.
    EXPECT_EQ(d.ToJson(), R"({"isMusicEnabled":false,"isSoundEnabled":true,"musicVolume":0.1})");
    SettingsData back;
    EXPECT_EQ(back.Overwrite(d.ToJson()), "");
    EXPECT_FALSE(back.isMusicEnabled);
    EXPECT_FLOAT_EQ(back.musicVolume, 0.1f);
    EXPECT_EQ(back.Overwrite(""), "it is not a JSON object");
}

// The record as the scene set authors it: one asset that every settings field names.
class SettingsAsset : public SettingsScreen {
protected:
    std::shared_ptr<const engine::SceneAssets> Read(const std::string& text) {
        // The engine's types join the menu types already in this registry, so that AssetKinds
        // covers both when the text is read.
        auto& registry = engine().System<engine::TypeRegistry>();
        engine::RegisterEngineTypes(registry);
        return std::make_shared<const engine::SceneAssets>(
            engine::SceneAssets::Read(nlohmann::json::parse(text), "assets.json", registry.AssetKinds()));
    }
    std::shared_ptr<SettingsData> Build(const std::shared_ptr<const engine::SceneAssets>& assets, const char* name) {
        // The name becomes the object's id in a small scene, and the lookup below finds the object
        // by it. BuildNow creates the object at once, so no frame is needed before the settings
        // field is read.
        const std::string scene =
            std::string(R"({"objects": [{"id": ")") + name +
            R"(", "components": [{"type": "Settings", "fields": {"settingsData": "GameSettings"}}]}]})";
        engine::SceneBuilder::BuildNow(engine(), nlohmann::json::parse(scene), "menu.scene.json", assets);
        return engine().FindObjectByName(name)->GetComponent<Settings>()->settingsData;
    }
};

TEST_F(SettingsAsset, EveryFieldNamingTheAssetSharesOneRecordWithItsAuthoredValues) {
    auto assets = Read(
        R"({"settings": [{"name": "GameSettings", "isMusicEnabled": false, "isSoundEnabled": true, "musicVolume": 0.4}]})");
    auto first = Build(assets, "first");
    auto second = Build(assets, "second");
    ASSERT_TRUE(first);
    // Compares the pointers, not the values: both scenes were built from the same assets and must
    // hold the very same record.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->isMusicEnabled);
    EXPECT_FLOAT_EQ(first->musicVolume, 0.4f);
    first->isSoundEnabled = false;
    EXPECT_FALSE(second->isSoundEnabled) << "a change made through one is seen through the other";
}

TEST_F(SettingsAsset, AnAuthoredRecordOutOfRangeIsASceneError) {
    // A volume above 1, a string for a switch, and a member the record does not know. Authored
    // data is held to a stricter rule than the stored preferences: there an unknown member is
    // ignored and a bad value gives a warning, while here each of the three stops the reading with
    // an exception.
    for (const char* text : {R"({"settings": [{"name": "GameSettings", "musicVolume": 1.5}]})",
                             R"({"settings": [{"name": "GameSettings", "isMusicEnabled": "yes"}]})",
                             R"({"settings": [{"name": "GameSettings", "volume": 1}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Read(text), engine::SceneError);
    }
}

}  // namespace
