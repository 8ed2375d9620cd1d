/*
 * Runs the preference store against real files in the fixture's data folder and checks what
 * survives from one run to the next. Values go in through the static PlayerPrefs calls, Save puts
 * them on disk, and a second engine opened on the same folder reads them back. The file is also
 * looked at directly, as are the folder's entries and the log's warnings, so a failed load or save
 * is checked by what it leaves behind as well as by what it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/Preferences.h"

using engine::Preferences;

namespace {

class PreferencesTest : public testing_support::EngineFixture {
protected:
    std::string FilePath() const { return DataDir() + "/" + Preferences::kFileName; }
    void PutText(const std::string& path, const std::string& text) { Put(path, Bytes(text.begin(), text.end())); }
    std::string GetText(const std::string& path) {
        const Bytes b = Get(path);
        return std::string(b.begin(), b.end());
    }
    // A second engine on the same data folder: the next run of the game.
    std::string NextRunReads(const std::string& key) {
        engine::Engine::Settings s;
        s.persistentDataPath = DataDir();
        engine::Engine next(s);
        return next.System<Preferences>().GetString(key, "<none>");
    }
    // Matches the start of a line only, so a message may go on with details after the given text.
    // Lines of other levels don't count.
    bool Warned(std::string_view text) {
        for (const auto& line : engine().GetLog().Lines())
            if (line.level == engine::Log::Level::Warning && line.text.starts_with(text)) return true;
        return false;
    }
};

TEST_F(PreferencesTest, AFirstRunStartsEmptyAndAnswersTheFallback) {
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Settings"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Settings"), "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Settings", "x"), "x");
    EXPECT_TRUE(Entries().empty()) << "nothing is written before a save";
    // A missing file is the normal first run and logs nothing, unlike the zero-length file among
    // the damaged cases.
    EXPECT_TRUE(engine().GetLog().Lines().empty());
}

TEST_F(PreferencesTest, OnlyAnExplicitSaveWritesAndTheNextRunReadsItBack) {
    engine::PlayerPrefs::SetString("Settings", R"({"isMusicEnabled":false})");
    // Letters outside ASCII, quotes and a line break must all come through the file's escaping
    // unchanged.
    engine::PlayerPrefs::SetString("Name", "Árvíztűrő \"tükör\"\n");
    EXPECT_EQ(NextRunReads("Settings"), "<none>");
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_EQ(Entries(), std::vector<std::string>{Preferences::kFileName}) << "no temporary file is left";
    EXPECT_EQ(NextRunReads("Settings"), R"({"isMusicEnabled":false})");
    EXPECT_EQ(NextRunReads("Name"), "Árvíztűrő \"tükör\"\n");
    EXPECT_NE(GetText(FilePath()).find("\"Settings\""), std::string::npos) << "a readable file";
}

TEST_F(PreferencesTest, DeletedKeysAreGoneAfterTheNextSave) {
    engine::PlayerPrefs::SetString("A", "1");
    engine::PlayerPrefs::SetString("B", "2");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::DeleteKey("A");
    engine::PlayerPrefs::Save();
    EXPECT_EQ(NextRunReads("A"), "<none>");
    EXPECT_EQ(NextRunReads("B"), "2");
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    EXPECT_EQ(NextRunReads("B"), "<none>");
}

struct DamagedCase {
    const char* name;
    const char* content;
};

class DamagedFile : public PreferencesTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsSetAsideWithAWarningAndTheStoreStartsEmpty) {
    // The file has to be in place before the test's first PlayerPrefs call, whose answer already
    // depends on it.
    PutText(FilePath(), GetParam().content);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Settings", "<none>"), "<none>");
    EXPECT_TRUE(Warned("Preferences " + FilePath() + " cannot be read"));
    EXPECT_EQ(GetText(FilePath() + ".damaged"), GetParam().content) << "kept as it was";
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    engine::PlayerPrefs::SetString("Settings", "{}");
    engine::PlayerPrefs::Save();
    EXPECT_EQ(GetText(FilePath() + ".damaged"), GetParam().content) << "a save does not destroy it";
}

// The cases fail at different depths: text cut off after the colon, valid JSON with an array at
// the top, an object whose value is itself an object, and no content at all.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         testing::Values(DamagedCase{"NotJson", "{\"Settings\": "},
                                         DamagedCase{"NotAnObject", "[\"Settings\"]"},
                                         DamagedCase{"AValueThatIsNotText", "{\"Settings\": {\"isMusicEnabled\": 1}}"},
                                         DamagedCase{"Empty", ""}),
                         [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ARefusedWriteKeepsTheOldFileAndWarns) {
    engine::PlayerPrefs::SetString("Settings", "old");
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(FilePath() + ".tmp");
    engine::PlayerPrefs::SetString("Settings", "new");
    EXPECT_FALSE(engine::PlayerPrefs::Save());
    EXPECT_TRUE(Warned("Preferences could not be written to " + FilePath()));
    // Removing a folder this way works only while it is empty, and throws otherwise.
    std::filesystem::remove(FilePath() + ".tmp");
    EXPECT_EQ(NextRunReads("Settings"), "old");
}

}  // namespace
