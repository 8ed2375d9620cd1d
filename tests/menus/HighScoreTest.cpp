/*
 * Checks how the records screen turns the progress store into three texts. A test sets the static
 * fields of LevelSystem first and then places the screen, because the time is read when the screen
 * starts and a later refresh leaves it alone. The resulting texts and the log are compared with
 * the expected strings.
 */
#include <gtest/gtest.h>

#include "menus/HighScore.h"
#include "menus/MenuFixture.h"
#include "progress/LevelSystem.h"

namespace {

class Records : public menu_test::MenuFixture {
protected:
    HighScore& PlaceRecords() {
        // The text fields are bound before Placed() ends the group, so the creation handlers
        // already find them set.
        Place();
        auto& records = engine().CreateObject("Records").AddComponent<HighScore>();
        records.bestTimeText = Widget<engine::Text>("BestTime");
        records.deathCountText = Widget<engine::Text>("Deaths");
        records.gemCountText = Widget<engine::Text>("Gems");
        Placed();
        Frames(1);
        return records;
    }
};

TEST_F(Records, TheStoreAtItsDefaultsReadsNoDeathsNoTimeAndNoGems) {
    TheLog();
    HighScore& r = PlaceRecords();
    EXPECT_EQ(r.deathCountText->text, "0");
    EXPECT_EQ(r.bestTimeText->text, "0:00");
    EXPECT_EQ(r.gemCountText->text, "0/30");
    EXPECT_EQ(TheLog().Lines().back().text, "0:00");
}

struct RecordCase {
    float bestTime;
    int deaths;
    int gemCount;
    const char* time;
    const char* deathText;
    const char* gemText;
};

class RecordCases : public Records, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordCases, ShowTheStoreAsTexts) {
    const RecordCase& c = GetParam();
    LevelSystem::bestTime = c.bestTime;
    LevelSystem::deaths = c.deaths;
    for (int i = 0; i < c.gemCount; ++i) LevelSystem::gems.push_back(100 + i);
    HighScore& r = PlaceRecords();
    EXPECT_EQ(r.bestTimeText->text, c.time);
    EXPECT_EQ(r.deathCountText->text, c.deathText);
    EXPECT_EQ(r.gemCountText->text, c.gemText);
    EXPECT_TRUE(TheLog().Contains(engine::Log::Level::Info, c.time));
}

// 75.5 s reads 1:15, so the half second is cut off, yet 59.9996 s, under a millisecond short of a
// minute, reads 1:00. 3725 s is 62 minutes 5 seconds but reads 2:05, as whole hours are dropped.
// The gem count is not capped at the total.
INSTANTIATE_TEST_SUITE_P(Values, RecordCases,
                         testing::Values(RecordCase{75.5f, 3, 5, "1:15", "3", "5/30"},
                                         RecordCase{3725, 1234567, 30, "2:05", "1234567", "30/30"},
                                         RecordCase{59.9996f, 0, 31, "1:00", "0", "31/30"}));

TEST_F(Records, ARefreshRewritesDeathsAndGemsWithoutTheTotalAndLeavesTheTime) {
    LevelSystem::bestTime = 75.5f;
    HighScore& r = PlaceRecords();
    // Counted after placement, since starting the screen logs the time itself.
    const std::size_t linesBefore = TheLog().Lines().size();
    LevelSystem::bestTime = 10;
    LevelSystem::deaths = 9;
    LevelSystem::gems = {4, 5, 6, 7, 8};
    r.RefreshData();
    EXPECT_EQ(r.gemCountText->text, "5");
    EXPECT_EQ(r.deathCountText->text, "9");
    EXPECT_EQ(r.bestTimeText->text, "1:15");
    EXPECT_EQ(TheLog().Lines().size(), linesBefore) << "no log line";
}

}  // namespace
