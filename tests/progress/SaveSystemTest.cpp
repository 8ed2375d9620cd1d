/*
 * Checks that progress survives a save and a load, and that an unreadable save file is neither
 * adopted nor lost. Tests fill the LevelSystem statics, let SaveSystem write them, often change
 * the bytes on the drive, reset the store with SetUp and load again. They then compare the store,
 * the log and the files: a bad file moves to a ".damaged" name, the store keeps its values and the
 * next save writes a good file. Saving and loading report problems as warnings, so the log is part
 * of what is tested and is often cleared between steps.
 */
#include "progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/ObjectReader.h"
#include "platform/storage/ObjectWriter.h"
#include "progress/LevelSystem.h"
#include "progress/ProgressFixture.h"
#include "progress/SaveFileCodec.h"

namespace {

using engine::Log;
using engine::SerialisedObject;
using List = std::vector<std::int32_t>;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Tests look for the absence of these lines as well as their presence. A readable file with
// another record type still logs kLoaded, while a damaged one does not.
const char* const kSaved = "Save file saved to the drive";
const char* const kLoaded = "Save file loaded from the drive";

class SaveSystemTest : public testing_support::ProgressFixture {
protected:
    // A progress store far from its launch values.
    static void FillStore() {
        // These values must match ExpectStoreFilled. The world times are left out because a load
        // does not bring them back into the store. Both lists are unsorted, so a load that sorted
        // them would be noticed.
        LevelSystem::levels = {13, 4, 26, 5};
        LevelSystem::gems = {26, 4};
        LevelSystem::deaths = 42;
        LevelSystem::bestTime = 123.456f;
        LevelSystem::setLanguageID = 3;
        LevelSystem::isLoginSkipped = true;
    }
    static void ExpectStoreFilled() {
        EXPECT_EQ(LevelSystem::levels, (List{13, 4, 26, 5}));
        EXPECT_EQ(LevelSystem::gems, (List{26, 4}));
        EXPECT_EQ(LevelSystem::deaths, 42);
        // Exact comparison works because the file keeps the value as a 32-bit float, with no
        // rounding on the way.
        EXPECT_EQ(LevelSystem::bestTime, 123.456f);
        EXPECT_EQ(LevelSystem::setLanguageID, 3);
        EXPECT_TRUE(LevelSystem::isLoginSkipped);
    }
    // The record in the save file, read with the save code itself.
    LevelData SavedRecord() {
        // Decoding the bytes directly leaves the file where it is, whereas LoadGame would move an
        // unreadable one aside. If no record comes out, the test is marked as failed and an empty
        // record lets the remaining comparisons run.
        SaveFileCodec::Result result = SaveFileCodec::Read(Get(SavePath()));
        EXPECT_EQ(result.outcome, SaveFileCodec::Outcome::Record) << result.error;
        return result.record.value_or(LevelData{});
    }
    // Leaves side effects behind: the store is filled and the log holds a success line. Callers
    // therefore reset the store and clear the log before the step they test. The file is removed
    // so that they can put their own version in its place.
    Bytes ValidFileBytes() {
        FillStore();
        SaveSystem::SaveGame();
        Bytes bytes = Get(SavePath());
        fs::remove(SavePath());
        return bytes;
    }
    bool HasWarningStartingWith(const std::string& prefix) {
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // prefix test. The reason that follows in the warning differs from case to case.
        for (const Log::Line& line : TheLog().Lines())
            if (line.level == Log::Level::Warning && line.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(SaveSystemTest, SaveThenLoadGivesBackTheWholeProgressButNotTheWorldTimes) {
    FillStore();
    LevelSystem::timeWorld1 = 61.5f;
    LevelSystem::timeWorld2 = 62.5f;
    LevelSystem::timeWorld3 = 63.5f;
    SaveSystem::SaveGame();
    EXPECT_TRUE(TheLog().Contains(Log::Level::Info, kSaved));

    // Only the store goes back to launch values. The file still holds 61.5, 62.5 and 63.5, so the
    // zeros below show that the load leaves the world times out.
    SetUp();
    LevelSystem::levels = {99};  // a load replaces the lists, it does not merge
    LevelSystem::gems = {98, 97};
    LevelSystem::SetDataLocally();
    EXPECT_TRUE(TheLog().Contains(Log::Level::Info, kLoaded));
    ExpectStoreFilled();
    EXPECT_EQ(LevelSystem::timeWorld1, 0.0f);
    EXPECT_EQ(LevelSystem::timeWorld2, 0.0f);
    EXPECT_EQ(LevelSystem::timeWorld3, 0.0f);

    // The world times on the drive go back to the store's (0) with the next save.
    SaveSystem::SaveGame();
    const LevelData saved = SavedRecord();
    EXPECT_EQ(saved.timeWorld1, 0.0f);
    EXPECT_EQ(saved.timeWorld2, 0.0f);
    EXPECT_EQ(saved.timeWorld3, 0.0f);
    EXPECT_EQ(saved.levelData, (List{13, 4, 26, 5}));
}

TEST_F(SaveSystemTest, LoadGameReturnsTheRecordWithEveryFieldIncludingWorldTimes) {
    FillStore();
    LevelSystem::timeWorld1 = 1.25f;
    LevelSystem::timeWorld2 = 7.25f;
    LevelSystem::timeWorld3 = 9.5f;
    SaveSystem::SaveGame();
    // The world times are checked on the returned record because SetDataLocally does not copy them
    // into the store.
    std::optional<LevelData> record = SaveSystem::LoadGame();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelData, (List{13, 4, 26, 5}));
    EXPECT_EQ(record->gemData, (List{26, 4}));
    EXPECT_EQ(record->deathData, 42);
    EXPECT_EQ(record->bestTime, 123.456f);
    EXPECT_EQ(record->setLanguageID, 3);
    EXPECT_EQ(record->timeWorld1, 1.25f);
    EXPECT_EQ(record->timeWorld2, 7.25f);
    EXPECT_EQ(record->timeWorld3, 9.5f);
    EXPECT_TRUE(record->isLoginSkipped);
}

TEST_F(SaveSystemTest, TheFileNamesTheRecordTypeAndItsNineFieldsInOrderWithTheirTypes) {
    SaveSystem::SaveGame();
    std::string error;
    // Reading below the level of the save code pins the names, order and types in the file. A
    // field renamed in both the writing and the reading code would pass a round trip but fail
    // here, and existing save files would no longer match.
    auto object = engine::ObjectReader::Read(Get(SavePath()), error);
    ASSERT_TRUE(object) << error;
    EXPECT_EQ(object->typeName, "LevelData");
    using Tag = SerialisedObject::Tag;
    const std::vector<std::pair<std::string, Tag>> expected = {
        {"levelData", Tag::Int32List}, {"gemData", Tag::Int32List},   {"deathData", Tag::Int32},
        {"bestTime", Tag::Float32},    {"setLanguageID", Tag::Int32}, {"timeWorld1", Tag::Float32},
        {"timeWorld2", Tag::Float32},  {"timeWorld3", Tag::Float32},  {"isLoginSkipped", Tag::Bool},
    };
    ASSERT_EQ(object->fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(object->fields[i].name, expected[i].first);
        EXPECT_EQ(SerialisedObject::TagOf(object->fields[i].value), expected[i].second) << expected[i].first;
    }
    // Field 4 is setLanguageID, still at its launch value, so a negative number is shown to
    // survive the signed 32-bit form.
    EXPECT_EQ(std::get<std::int32_t>(object->fields[4].value), -1);
}

TEST_F(SaveSystemTest, SaveAfterEraseWritesEmptyListsWithTheRestOfTheProgress) {
    FillStore();
    SaveSystem::SaveGame();
    LevelSystem::EraseData();
    SaveSystem::SaveGame();
    const LevelData saved = SavedRecord();
    EXPECT_TRUE(saved.levelData.empty());
    EXPECT_TRUE(saved.gemData.empty());
    EXPECT_EQ(saved.deathData, 42);
    EXPECT_EQ(saved.bestTime, 123.456f);
    EXPECT_EQ(saved.setLanguageID, 3);
    EXPECT_TRUE(saved.isLoginSkipped);
    // Two saves give two lines, so EraseData itself saves nothing. The folder listing below shows
    // that replacing a good file leaves neither a temporary nor a set-aside file.
    EXPECT_EQ(TheLog().Count(kSaved), 2u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save.qvwm"}));
}

TEST_F(SaveSystemTest, FirstLaunchWarnsWithTheFullPathAndCreatesNoFile) {
    LevelSystem::SetDataLocally();
    EXPECT_TRUE(TheLog().Contains(Log::Level::Warning, "Save file not found in " + DataDir() + "/save.qvwm"));
    // The warning is the only line, so a missing file is not also reported as loaded.
    EXPECT_EQ(TheLog().Lines().size(), 1u);
    EXPECT_TRUE(LevelSystem::levels.empty());
    EXPECT_EQ(LevelSystem::setLanguageID, -1);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveSystemTest, AFileOfAnotherRecordTypeLoadsAsNoRecordAndIsSetAside) {
    std::string error;
    SerialisedObject settings{"SettingsData", {{"isMusicOn", true}, {"isSoundOn", false}, {"musicVolume", 0.5f}}};
    Bytes renamedRecord = ValidFileBytes();
    // The type name starts at byte 9, after five bytes of mark and version and a four-byte length,
    // so its ninth letter is byte 17. The layout stays valid and only the name is wrong.
    renamedRecord[17] = 'X';  // "LevelData" becomes "LevelDatX"
    for (const Bytes& bytes : {*engine::ObjectWriter::Write(settings, error), renamedRecord}) {
        // Frees the plain set-aside name for the second round, which would otherwise get a
        // numbered one and fail the comparison below.
        fs::remove(SavePath() + ".damaged");
        Put(SavePath(), bytes);
        engine().GetLog().Clear();
        SetUp();
        FillStore();
        // The renamed record holds 42 deaths, so 9 shows whether any of it was adopted.
        LevelSystem::deaths = 9;

        EXPECT_FALSE(SaveSystem::LoadGame());
        EXPECT_TRUE(TheLog().Contains(Log::Level::Info, kLoaded));
        EXPECT_TRUE(HasWarningStartingWith("Save file " + SavePath() + " cannot be read (it holds a "));
        EXPECT_EQ(Get(SavePath() + ".damaged"), bytes);

        // LoadGame has moved the first copy away, so SetDataLocally needs another one to meet the
        // same file.
        Put(SavePath(), bytes);
        LevelSystem::SetDataLocally();
        EXPECT_EQ(LevelSystem::deaths, 9);
        EXPECT_EQ(LevelSystem::levels, (List{13, 4, 26, 5}));

        SaveSystem::SaveGame();
        EXPECT_EQ(SavedRecord().deathData, 9);
    }
}

TEST_F(SaveSystemTest, RefusedWriteKeepsTheOldFileAndWarnsInsteadOfReportingSuccess) {
    FillStore();
    SaveSystem::SaveGame();
    // The file holds 42 deaths while the store goes on to 43, so the bytes tell whether the
    // refused save touched it. Once the obstacle is gone, the same store saves 43.
    const Bytes before = Get(SavePath());
    engine().GetLog().Clear();

    fs::create_directory(SavePath() + ".tmp");  // blocks the write, also for root
    LevelSystem::IncreaseDeathCounter();
    SaveSystem::SaveGame();
    EXPECT_FALSE(TheLog().Contains(kSaved));
    EXPECT_TRUE(HasWarningStartingWith("Save file could not be written to " + SavePath()));
    EXPECT_EQ(Get(SavePath()), before);

    fs::remove(SavePath() + ".tmp");
    SaveSystem::SaveGame();
    EXPECT_TRUE(TheLog().Contains(kSaved));
    EXPECT_EQ(SavedRecord().deathData, 43);
}

TEST_F(SaveSystemTest, SaveIntoAMissingDataFolderWarnsAndDoesNotThrow) {
    // SavePath keeps pointing into DataDir, so the expected path is spelled out below. The folder
    // listing shows that saving does not create the missing folder.
    engine().SetPersistentDataPath(DataDir() + "/gone");
    FillStore();
    EXPECT_NO_THROW(SaveSystem::SaveGame());
    EXPECT_FALSE(TheLog().Contains(kSaved));
    EXPECT_TRUE(HasWarningStartingWith("Save file could not be written to " + DataDir() + "/gone/save.qvwm"));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveSystemTest, ListsTooLongToReadBackAreNotWrittenOverTheGoodFile) {
    SaveSystem::SaveGame();
    const Bytes before = Get(SavePath());
    // One entry more than a list may have when read back. Writing it would replace a good file
    // with one that the next load refuses, so the save has to fail before it touches the drive.
    LevelSystem::levels.assign(SerialisedObject::kMaxListLength + 1, 4);
    SaveSystem::SaveGame();
    EXPECT_EQ(TheLog().Count(kSaved), 1u);
    EXPECT_TRUE(HasWarningStartingWith("Save file could not be written to " + SavePath()));
    EXPECT_EQ(Get(SavePath()), before);
}

// Each way a save file can be unreadable.
struct Damage {
    const char* name;
    // Changes the bytes of a valid file in place. Those bytes come from FillStore, so levelData
    // has four entries and the offsets below hold.
    std::function<void(Bytes&)> apply;
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

// Writes the lowest byte first, as the file does: 200 becomes 200, 0, 0, 0. The vector must
// already reach at + 3, since nothing here makes it longer.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// In a save file the levelData list count follows: mark, version, "LevelData", field count,
// the name "levelData" and its tag.
constexpr std::size_t kLevelDataCount = 5 + 4 + 9 + 4 + 4 + 9 + 1;

class DamagedSaveFile : public SaveSystemTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveFile, LeavesTheStoreUnchangedWarnsSetsTheFileAsideAndTheNextSaveIsGood) {
    Bytes bytes = ValidFileBytes();
    GetParam().apply(bytes);
    Put(SavePath(), bytes);
    engine().GetLog().Clear();
    SetUp();
    // These values differ from both the file's and the launch values, so adopting the file and
    // resetting the store would each be noticed.
    LevelSystem::levels = {7};
    LevelSystem::deaths = 3;

    LevelSystem::SetDataLocally();
    EXPECT_EQ(LevelSystem::levels, (List{7}));
    EXPECT_EQ(LevelSystem::deaths, 3);
    EXPECT_TRUE(LevelSystem::gems.empty());
    EXPECT_EQ(LevelSystem::setLanguageID, -1);
    EXPECT_FALSE(TheLog().Contains(kLoaded));
    EXPECT_TRUE(HasWarningStartingWith("Save file " + SavePath() + " cannot be read ("));
    EXPECT_EQ(Get(SavePath() + ".damaged"), bytes);
    EXPECT_FALSE(fs::exists(SavePath()));

    // The save after the damage must produce a readable file and leave the set-aside copy as it
    // was.
    SaveSystem::SaveGame();
    std::optional<LevelData> record = SaveSystem::LoadGame();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelData, (List{7}));
    EXPECT_EQ(record->deathData, 3);
    EXPECT_EQ(Get(SavePath() + ".damaged"), bytes);
}

// Each case spoils one thing in an otherwise valid file, or replaces the contents entirely. Huge
// lengths must be refused by comparing them with the bytes that remain, before memory is reserved
// for them. TooLarge pads the file with zeros to 2 MiB, that is 2,097,152 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveFile,
    ::testing::Values(Damage{"Empty", [](auto& b) { b.clear(); }},
                      Damage{"RandomBytes",
                             [](auto& b) {
                                 // The fixed seed gives the same bytes on every run, since the
                                 // standard defines this generator's output exactly.
                                 std::mt19937 random(77u);
                                 for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
                             }},
                      Damage{"CutShort", [](auto& b) { b.resize(b.size() / 2); }},
                      Damage{"AnotherFormat",
                             [](auto& b) {
                                 b.assign({'{', '"', 'l', 'e', 'v', 'e', 'l', 'D', 'a', '}'});
                             }},
                      Damage{"DamagedTypeNameLength", [](auto& b) { PutU32(b, 5, 0x00ffffffu); }},
                      Damage{"HugeListLength", [](auto& b) { PutU32(b, kLevelDataCount, 0xffffffffu); }},
                      Damage{"ListLengthJustPastTheEnd", [](auto& b) { PutU32(b, kLevelDataCount, 200); }},
                      Damage{"FieldRenamed", [](auto& b) { b[kLevelDataCount - 2] = 'X'; }},
                      Damage{"FieldOfTheWrongType", [](auto& b) { b[kLevelDataCount - 1] = 1; }},
                      Damage{"FieldMissing",
                             [](auto& b) {
                                 // Lowers the field count from 9 to 8; its upper three bytes are
                                 // already zero. Without this step the case would only be another
                                 // file cut short.
                                 b[18] = 8;
                                 // Drops isLoginSkipped, the last field, 20 bytes in all: name
                                 // length 4, name 14, tag 1 and value 1. What remains is well
                                 // formed but lacks a field.
                                 b.resize(b.size() - (4 + 14 + 1 + 1));
                             }},
                      Damage{"TrailingGarbage", [](auto& b) { b.push_back(0xAB); }},
                      Damage{"TooLarge", [](auto& b) { b.resize(2u << 20, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, AFileCutAtAnyLengthIsSetAsideAndNeverAdopted) {
    const Bytes full = ValidFileBytes();
    // Runs from the empty file to one that is a single byte short. The complete file is left out
    // because it would load.
    for (std::size_t length = 0; length < full.size(); ++length) {
        SetUp();
        LevelSystem::deaths = 5;
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        Put(SavePath(), cut);
        engine().GetLog().Clear();
        LevelSystem::SetDataLocally();
        // ASSERT ends the test at the first bad length, so one fault does not repeat for every
        // longer cut.
        ASSERT_EQ(LevelSystem::deaths, 5) << "length " << length;
        ASSERT_TRUE(LevelSystem::levels.empty()) << "length " << length;
        ASSERT_TRUE(HasWarningStartingWith("Save file " + SavePath() + " cannot be read (")) << "length " << length;
        ASSERT_FALSE(fs::exists(SavePath())) << "length " << length;
        ASSERT_FALSE(TheLog().Contains(kLoaded)) << "length " << length;
    }
    // Every cut went aside under its own name.
    EXPECT_EQ(Get(SavePath() + ".damaged"), Bytes{});
    // Length 0 took the plain name and each later length n the name ending in n, so the longest
    // cut ends in full.size() - 1. This holds only while numbers are handed out in order without
    // gaps.
    EXPECT_EQ(Get(SavePath() + ".damaged." + std::to_string(full.size() - 1)), Bytes(full.begin(), full.end() - 1));
}

TEST_F(SaveSystemTest, ASaveFileThatIsAFolderIsSetAsideSoSavingWorksAgain) {
    fs::create_directory(SavePath());
    FillStore();
    LevelSystem::SetDataLocally();
    ExpectStoreFilled();
    EXPECT_TRUE(HasWarningStartingWith("Save file " + SavePath() + " cannot be read ("));
    // The folder itself is moved, which frees the name for a regular file.
    EXPECT_TRUE(fs::is_directory(SavePath() + ".damaged"));
    SaveSystem::SaveGame();
    EXPECT_TRUE(TheLog().Contains(kSaved));
    EXPECT_EQ(SavedRecord().deathData, 42);
}

TEST_F(SaveSystemTest, EveryEarlierDamagedFileIsKeptWhateverItsNumber) {
    // Takes the plain name for 0 and the endings 1 to 999, a thousand names in all, so the next
    // free one is 1000. A search that gave up at 999 or reused a name would lose a file.
    for (int n = 0; n <= 999; ++n)
        Put(SavePath() + ".damaged" + (n ? "." + std::to_string(n) : std::string()), Bytes{1, 2, 3});
    Put(SavePath(), Bytes{9, 9, 9});
    LevelSystem::SetDataLocally();
    EXPECT_EQ(Get(SavePath() + ".damaged.1000"), (Bytes{9, 9, 9}));
    EXPECT_EQ(Get(SavePath() + ".damaged.999"), (Bytes{1, 2, 3}));
    FillStore();
    SaveSystem::SaveGame();
    EXPECT_EQ(SavedRecord().deathData, 42);
    EXPECT_EQ(Get(SavePath() + ".damaged.1000"), (Bytes{9, 9, 9}));
}

TEST_F(SaveSystemTest, ADamagedFileTheLoadDidNotSeeIsSetAsideBeforeTheSaveReplacesIt) {
    FillStore();
    SaveSystem::SaveGame();
    Put(SavePath(), Bytes{4, 4});  // damaged after the load
    // The save has to look at the present file again, not rely on what an earlier load or save
    // found there.
    SaveSystem::SaveGame();
    EXPECT_EQ(Get(SavePath() + ".damaged"), (Bytes{4, 4}));
    EXPECT_EQ(SavedRecord().deathData, 42);
    EXPECT_TRUE(HasWarningStartingWith("Save file " + SavePath() + " cannot be read ("));
}

// A data folder whose path leaves room for save.qvwm and its temporary file but not for
// the set-aside name: the damaged file cannot be moved, and so must not be saved over.
TEST_F(SaveSystemTest, ADamagedFileThatCannotBeSetAsideIsKeptAndTheSaveRefused) {
    std::string folder = DataDir();
    // The temporary suffix is 14 characters and PATH_MAX counts the closing zero byte. With a
    // PATH_MAX of 4096 the folder gets 4081, so the temporary path has exactly 4095, while
    // "/save.qvwm.damaged" with its 18 would need 4099.
    const std::size_t room = PATH_MAX - 1 - std::string("/save.qvwm.tmp").size();  // longest folder path
    while (folder.size() < room) {
        // Parts of at most 200 stay below the usual limit of 255 for one name, and the 1 is for
        // the slash. If just one character is left, no part fits; the loop ends and the size check
        // below stops the test.
        const std::size_t part = std::min<std::size_t>(200, room - folder.size() - 1);
        if (part == 0) break;
        folder += "/" + std::string(part, 'd');
        ASSERT_TRUE(fs::create_directory(folder) || fs::is_directory(folder));
    }
    ASSERT_EQ(folder.size(), room);
    engine().SetPersistentDataPath(folder);
    const std::string save = folder + "/save.qvwm";

    FillStore();
    SaveSystem::SaveGame();  // the place itself works
    ASSERT_TRUE(TheLog().Contains(kSaved));
    engine().GetLog().Clear();

    Put(save, Bytes{6, 6, 6});
    // The load warns but cannot move the file, so it stays in place. The save then meets it again
    // and must refuse, because writing would destroy the only copy.
    LevelSystem::SetDataLocally();
    EXPECT_TRUE(HasWarningStartingWith("Save file " + save + " cannot be read ("));
    SaveSystem::SaveGame();
    EXPECT_FALSE(TheLog().Contains(kSaved));
    EXPECT_TRUE(TheLog().Contains(Log::Level::Warning, "Save file not written: the file at " + save +
                                                           " is kept, since it could not be set aside"));
    EXPECT_EQ(Get(save), (Bytes{6, 6, 6}));
}

}  // namespace
