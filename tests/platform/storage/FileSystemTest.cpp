/*
 * Checks file operations against a real folder supplied by the fixture: atomic writes, limited
 * reads, existence checks, moving files aside and creating folders. Failures are expected as a
 * false result plus an error text, and the tests then look at the disk to see that older data
 * survived and no debris is left. Much of it turns on the temporary file, which stands beside the
 * target under the target's name plus ".tmp" and takes the target's place as the last step of a
 * write.
 */
#include "platform/storage/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"

using engine::FileSystem;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

class FileSystemTest : public testing_support::EngineFixture {
protected:
    std::string At(const std::string& name) const { return DataDir() + "/" + name; }
};

// The second write is shorter than the first, so any tail of the old six bytes would show. An
// empty write still leaves a file, only with no bytes in it.
TEST_F(FileSystemTest, WriteCreatesThenReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    const std::string path = At("data.bin");
    std::string error;
    ASSERT_TRUE(FileSystem::WriteAtomically(path, Bytes{1, 2, 3, 4, 5, 6}, error)) << error;
    EXPECT_EQ(Get(path), (Bytes{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(FileSystem::WriteAtomically(path, Bytes{9}, error)) << error;
    EXPECT_EQ(Get(path), (Bytes{9}));
    ASSERT_TRUE(FileSystem::WriteAtomically(path, Bytes{}, error)) << error;
    EXPECT_TRUE(Get(path).empty());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"data.bin"}));
}

TEST_F(FileSystemTest, RefusedWriteKeepsTheOldFileUntouchedAndReportsWhy) {
    const std::string path = At("data.bin");
    Put(path, Bytes{7, 7, 7});
    // A folder where the temporary file would go makes the write fail even for root.
    fs::create_directory(path + ".tmp");
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAtomically(path, Bytes{1, 2}, error));
    // The message has to name the temporary path, since that is what blocked the write, not the
    // target.
    EXPECT_NE(error.find(path + ".tmp"), std::string::npos) << error;
    EXPECT_EQ(Get(path), (Bytes{7, 7, 7}));
}

TEST_F(FileSystemTest, WriteThatCannotReplaceTheTargetRemovesItsTemporaryFile) {
    const std::string path = At("taken");
    // A file cannot be renamed over a folder, so this write fails at the replacing step, when a
    // temporary file may already exist and has to be cleaned up.
    fs::create_directory(path);
    Put(path + "/inside", Bytes{1});
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAtomically(path, Bytes{1, 2}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(Get(path + "/inside"), (Bytes{1}));
}

// The write does not create parent folders; a caller needs CreateFolders first.
TEST_F(FileSystemTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAtomically(At("missing/data.bin"), Bytes{1}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Entries().empty());
}

TEST_F(FileSystemTest, ReadGivesBackExactlyTheBytesUpToTheLimit) {
    Bytes big(40000);
    // Neighbouring bytes differ (7, 38, 69, ...) and the pattern repeats only after 256 bytes, so
    // lost or shifted data is likely to show.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31 + 7);
    Put(At("big"), big);
    std::string error;
    auto read = FileSystem::ReadAll(At("big"), big.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, big);

    // The limit is inclusive: 40000 bytes pass with a limit of 40000 and are refused with 39999,
    // rather than being returned cut off.
    EXPECT_FALSE(FileSystem::ReadAll(At("big"), big.size() - 1, error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

TEST_F(FileSystemTest, ReadRefusesWhatIsNotARegularFileWithoutBlocking) {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    const std::string fifo = At("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(At("folder"));
    // /dev/zero never reaches an end, so reading until end of file would not finish without the
    // limit. Every message must name the path it refused.
    for (const std::string& path : {fifo, At("folder"), std::string("/dev/zero"), At("absent")}) {
        std::string error;
        EXPECT_FALSE(FileSystem::ReadAll(path, 1024, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST_F(FileSystemTest, ExistsSeesFilesAndFoldersOnly) {
    Put(At("file"), Bytes{1});
    fs::create_directory(At("folder"));
    EXPECT_TRUE(FileSystem::Exists(At("file")));
    EXPECT_TRUE(FileSystem::Exists(At("folder")));
    EXPECT_FALSE(FileSystem::Exists(At("absent")));
}

TEST_F(FileSystemTest, MoveAsideNumbersItsNamesAndNeverOverwritesAnEarlierOne) {
    const std::string path = At("save");
    std::vector<std::string> asides;
    // Each round stores its own number as the content, so the check after the loop can tell that
    // no earlier aside was overwritten: ".old" holds 0, ".old.1" holds 1, ".old.2" holds 2.
    for (std::uint8_t round = 0; round < 3; ++round) {
        Put(path, Bytes{round});
        std::string error;
        auto aside = FileSystem::MoveAside(path, ".old", error);
        ASSERT_TRUE(aside) << error;
        asides.push_back(*aside);
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(asides, (std::vector<std::string>{path + ".old", path + ".old.1", path + ".old.2"}));
    for (std::uint8_t round = 0; round < 3; ++round) EXPECT_EQ(Get(asides[round]), (Bytes{round}));
}

TEST_F(FileSystemTest, WriteNeverGoesThroughWhatStandsAtTheTemporaryName) {
    const std::string path = At("data.bin");
    const std::string outside = At("outside/victim");  // stands for a file outside the data folder
    fs::create_directory(At("outside"));
    Put(outside, Bytes{5, 5, 5, 5});
    // Each case places something different at the temporary name just before a write; what names
    // the case in failure messages.
    struct Case {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a link to a file", [&] { fs::create_symlink(outside, path + ".tmp"); }},
        {"a link to nothing yet", [&] { fs::create_symlink(At("outside/new"), path + ".tmp"); }},
        {"a hard link", [&] { fs::create_hard_link(outside, path + ".tmp"); }},
        {"a stale file",
         [&] {
             // Eight bytes against the two written later: reusing this file without emptying it
             // would leave six old bytes behind.
             Put(path + ".tmp", Bytes{8, 8, 8, 8, 8, 8, 8, 8});
         }},
    };
    // The cases share one target, so each must leave the temporary name free or the next plant
    // could not create its entry.
    for (const Case& c : cases) {
        c.plant();
        std::string error;
        ASSERT_TRUE(FileSystem::WriteAtomically(path, Bytes{1, 2}, error)) << c.what << ": " << error;
        EXPECT_EQ(Get(path), (Bytes{1, 2})) << c.what;
        // Renaming a planted link into place would make the target itself a link, and Get would
        // still read the right bytes through it.
        EXPECT_FALSE(fs::is_symlink(path)) << c.what;
        EXPECT_EQ(Get(outside), (Bytes{5, 5, 5, 5})) << c.what;
        EXPECT_FALSE(fs::exists(At("outside/new"))) << c.what;
        // symlink_status looks at the link itself. A plain exists follows it and would report a
        // leftover link to nothing as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp"))) << c.what;
    }
}

TEST_F(FileSystemTest, MoveAsideHasNoCapOnItsNumbers) {
    const std::string path = At("save");
    Put(path + ".old", Bytes{0});
    // Together with the bare ".old" and the folder below, this takes every name up to ".old.1001",
    // so the first free one is ".old.1002".
    for (int n = 1; n <= 1000; ++n) Put(path + ".old." + std::to_string(n), Bytes{1});
    fs::create_directory(path + ".old.1001");  // a folder takes a name as well
    Put(path + ".old.1001/inside", Bytes{2});
    Put(path, Bytes{7});
    std::string error;
    auto aside = FileSystem::MoveAside(path, ".old", error);
    ASSERT_TRUE(aside) << error;
    EXPECT_EQ(*aside, path + ".old.1002");
    EXPECT_EQ(Get(*aside), (Bytes{7}));
    EXPECT_EQ(Get(path + ".old.1000"), (Bytes{1}));
    EXPECT_EQ(Get(path + ".old.1001/inside"), (Bytes{2}));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileSystemTest, CreateFoldersMakesEveryMissingFolderAndRefusesAFileInTheWay) {
    std::string error;
    // The trailing slash must not matter, and neither must folders that exist already, as the next
    // call shows.
    ASSERT_TRUE(FileSystem::CreateFolders(At("a/b/c/"), error)) << error;
    EXPECT_TRUE(fs::is_directory(At("a/b/c")));
    ASSERT_TRUE(FileSystem::CreateFolders(At("a/b"), error)) << error;  // already there
    Put(At("a/file"), Bytes{1});
    // A file under the wanted name counts as a failure although the path exists; below, the file
    // stands in the middle of the path instead.
    EXPECT_FALSE(FileSystem::CreateFolders(At("a/file"), error));
    EXPECT_NE(error.find(At("a/file")), std::string::npos) << error;
    EXPECT_FALSE(FileSystem::CreateFolders(At("a/file/deeper"), error));
    EXPECT_EQ(Get(At("a/file")), (Bytes{1}));
}

TEST_F(FileSystemTest, MoveAsideOfAMissingFileFails) {
    std::string error;
    EXPECT_FALSE(FileSystem::MoveAside(At("absent"), ".old", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
