/*
 * Checks the rules of the progress store: lists that keep their order and take no repeats, gem
 * milestones, erasing, the capped death counter and the two completion questions. The store lives
 * in statics shared by the whole process, so the tests rely on the fixture's SetUp to reset it
 * before they start. They change it directly or through LevelSystem's methods, then compare the
 * statics with what the recording achievements service caught. One test also sends the gems
 * through a save and a load. The table at the end runs one check over many gem lists.
 */
#include "progress/LevelSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "progress/GPGSIds.h"
#include "progress/ProgressFixture.h"
#include "progress/SaveSystem.h"

namespace {

using List = std::vector<std::int32_t>;

class LevelSystemTest : public testing_support::ProgressFixture {};

TEST_F(LevelSystemTest, LevelsKeepTheOrderOfFirstCompletionAndRepeatsChangeNothing) {
    // The six calls hold two repeats, 13 and 4, so four entries stay, and 7 lands behind 26
    // because the list is not sorted.
    for (int level : {13, 4, 26, 13, 4, 7}) LevelSystem::AddToLevelList(level);
    EXPECT_EQ(LevelSystem::levels, (List{13, 4, 26, 7}));
    EXPECT_TRUE(LevelSystem::IsOnTheLevelList(26));
    EXPECT_FALSE(LevelSystem::IsOnTheLevelList(5));
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(Entries().empty()) << "the store never saves by itself";
}

TEST_F(LevelSystemTest, GemMilestonesGoByTheCountAfterEachNewGem) {
    // Indices outside the worlds count as well.
    std::vector<std::string> reportedAt(32);
    for (int n = 1; n <= 31; ++n) {
        Reports().clear();
        // Odd steps add 101, 103 and so on, even steps 2, 4 and so on, so no gem repeats and each
        // call makes the list one longer. Step 1 adds gem 101 and still counts as the first: the
        // list's length decides, not the index.
        LevelSystem::AddToGemsList(n % 2 ? 100 + n : n);
        ASSERT_LE(Reports().size(), 1u) << "gem " << n;
        if (!Reports().empty()) {
            reportedAt[n] = Reports()[0].id;
            EXPECT_EQ(Reports()[0].progress, 100.0);
        }
    }
    // Steps without a milestone expect no id, so a report at 9, 11 or 31 fails just as a missing
    // one at 10 does.
    for (int n = 1; n <= 31; ++n) {
        std::string expected;
        if (n == 1) expected = GPGSIds::achievement_lucky_me;
        if (n == 10) expected = GPGSIds::achievement_test2_gems;
        if (n == 20) expected = GPGSIds::achievement_hoarder_of_gems;
        if (n == 30) expected = GPGSIds::achievement_treasure_hunter;
        EXPECT_EQ(reportedAt[n], expected) << "gem " << n;
    }
    EXPECT_EQ(LevelSystem::gems.size(), 31u);
}

TEST_F(LevelSystemTest, RepeatedGemChangesNothingAndReportsNothing) {
    LevelSystem::AddToGemsList(5);
    LevelSystem::AddToGemsList(9);
    // The first gem has already reported its milestone, which must not be mistaken for a report
    // from the repeats.
    Reports().clear();
    LevelSystem::AddToGemsList(5);
    LevelSystem::AddToGemsList(9);
    EXPECT_EQ(LevelSystem::gems, (List{5, 9}));
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(LevelSystem::IsOnTheGemList(9));
    EXPECT_FALSE(LevelSystem::IsOnTheGemList(6));
}

TEST_F(LevelSystemTest, AfterEraseTheNextGemIsTheFirstAgain) {
    for (int level = 4; level <= 13; ++level) LevelSystem::AddToGemsList(level);
    LevelSystem::EraseData();
    Reports().clear();
    // Gem 8 was among the ten erased ones, so it counts as new and brings the list back to one
    // entry.
    LevelSystem::AddToGemsList(8);
    EXPECT_EQ(ReportedIds(), (std::vector<std::string>{GPGSIds::achievement_lucky_me}));
}

TEST_F(LevelSystemTest, GemsLoadedFromTheSaveCountTowardsTheMilestones) {
    LevelSystem::gems.resize(12);
    std::iota(LevelSystem::gems.begin(), LevelSystem::gems.end(), 4);
    SaveSystem::SaveGame();
    // Called again to imitate a new launch: the store is emptied while the save file stays.
    SetUp();
    LevelSystem::SetDataLocally();
    ASSERT_EQ(LevelSystem::gems.size(), 12u);
    // With 12 gems loaded this is the 13th, which is no milestone. A count that began afresh would
    // report the first gem here.
    LevelSystem::AddToGemsList(30);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(LevelSystem::gems.size(), 13u);
}

TEST_F(LevelSystemTest, EraseEmptiesOnlyTheTwoLists) {
    LevelSystem::levels = {4, 5};
    LevelSystem::gems = {4};
    LevelSystem::deaths = 17;
    LevelSystem::bestTime = 321.5f;
    LevelSystem::timeWorld2 = 2.0f;
    LevelSystem::setLanguageID = 2;
    LevelSystem::isLoginSkipped = true;
    LevelSystem::EraseData();
    EXPECT_TRUE(LevelSystem::levels.empty());
    EXPECT_TRUE(LevelSystem::gems.empty());
    EXPECT_EQ(LevelSystem::deaths, 17);
    EXPECT_EQ(LevelSystem::bestTime, 321.5f);
    EXPECT_EQ(LevelSystem::timeWorld2, 2.0f);
    EXPECT_EQ(LevelSystem::setLanguageID, 2);
    EXPECT_TRUE(LevelSystem::isLoginSkipped);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LevelSystemTest, DeathCounterCountsAndStopsAtItsLargestValue) {
    LevelSystem::IncreaseDeathCounter();
    LevelSystem::IncreaseDeathCounter();
    EXPECT_EQ(LevelSystem::deaths, 2);
    // From one below the largest value, the first call reaches it and the second stays there.
    // Signed overflow is undefined in C++, so the limit has to be tested before adding.
    LevelSystem::deaths = std::numeric_limits<std::int32_t>::max() - 1;
    LevelSystem::IncreaseDeathCounter();
    LevelSystem::IncreaseDeathCounter();
    EXPECT_EQ(LevelSystem::deaths, std::numeric_limits<std::int32_t>::max());
}

TEST_F(LevelSystemTest, EveryLevelCompletedAtThirtyEntriesOfAnyIndices) {
    // The 29 entries 1000 to 1028 are one short and -5 makes thirty. The 31st keeps the answer
    // true, so the rule is at least thirty, not exactly thirty.
    for (int i = 0; i < 29; ++i) LevelSystem::AddToLevelList(1000 + i);
    EXPECT_FALSE(LevelSystem::IsEveryLevelCompleted());
    LevelSystem::AddToLevelList(-5);
    EXPECT_TRUE(LevelSystem::IsEveryLevelCompleted());
    LevelSystem::AddToLevelList(2000);
    EXPECT_TRUE(LevelSystem::IsEveryLevelCompleted());
}

List Range(int first, int last) {
    List l;
    for (int i = first; i <= last; ++i) l.push_back(i);
    return l;
}
List Join(List a, const List& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct WorldCase {
    const char* name;
    List gems;
    int world;
    bool expected;
};
void PrintTo(const WorldCase& c, std::ostream* os) { *os << c.name; }

class WorldGems : public testing_support::ProgressFixture, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(WorldGems, AllTenGemsOfTheWorldAndOnlyThoseCount) {
    LevelSystem::gems = GetParam().gems;
    EXPECT_EQ(LevelSystem::IsEveryGemCollectedInTheWorld(GetParam().world), GetParam().expected);
}

// Gems 14 and 25 lie between the worlds and belong to none. With all thirty gems present, worlds
// 0, 4 and -1 can only fail because of their number.
const List kEveryGem = Join(Join(Range(4, 13), Range(15, 24)), Range(26, 35));

// The length of the list does not decide: 5 to 14 are ten gems and still fail world 1, since 4 is
// absent. The case names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldGems,
    ::testing::Values(WorldCase{"World1Complete", Range(4, 13), 1, true},
                      WorldCase{"World2Complete", Range(15, 24), 2, true},
                      WorldCase{"World3Complete", Range(26, 35), 3, true},
                      WorldCase{"World3CompleteInReverse", {35, 34, 33, 32, 31, 30, 29, 28, 27, 26}, 3, true},
                      WorldCase{"World1MissingItsLast", Range(4, 12), 1, false},
                      WorldCase{"World1MissingItsFirst", Range(5, 14), 1, false},
                      WorldCase{"NeighboursDoNotFillAGap", Join(Range(3, 12), {14, 25, 36}), 1, false},
                      WorldCase{"World2FromEverythingAround", Range(0, 50), 2, true},
                      WorldCase{"World2NotFromWorld1", Range(4, 13), 2, false},
                      WorldCase{"World3MissingOne", Join(Range(26, 30), Range(32, 35)), 3, false},
                      WorldCase{"WorldZero", kEveryGem, 0, false}, WorldCase{"WorldFour", kEveryGem, 4, false},
                      WorldCase{"NegativeWorld", kEveryGem, -1, false}, WorldCase{"NoGems", {}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
