/*
 * Checks how changes in the game's state become lines of text. The fixture gives the static
 * progress store a known start, a test builds a GameEvents over the engine, and each look returns
 * what is new since the one before. The changes are made after the GameEvents exists, since
 * progress that is already there at the start is not told.
 */
#include "runner/GameEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/services/RecordingAchievements.h"
#include "progress/LevelSystem.h"

namespace {

class GameEventsTest : public testing_support::EngineFixture {
protected:
    // Runs before the test body builds its GameEvents, so level 4, gem 4 and two deaths are the
    // starting point.
    GameEventsTest() {
        LevelSystem::levels = {4};
        LevelSystem::gems = {4};
        LevelSystem::deaths = 2;
        LevelSystem::setLanguageID = -1;
    }
    // The store is static and outlives the fixture, so values left in it would reach the next test
    // in the process.
    ~GameEventsTest() override {
        LevelSystem::levels.clear();
        LevelSystem::gems.clear();
        LevelSystem::deaths = 0;
        LevelSystem::setLanguageID = -1;
    }
    // Gathers the lines of one look into a list, so that a comparison covers their order and
    // number as well as their words.
    std::vector<std::string> Look(GameEvents& events) {
        std::vector<std::string> said;
        events.Look(false, [&](const std::string& s) { said.push_back(s); });
        return said;
    }
};

using Lines = std::vector<std::string>;

TEST_F(GameEventsTest, TellsEachChangeOfTheProgressStoreOnceFromWhereItStarted) {
    GameEvents events(engine());
    EXPECT_EQ(Look(events), Lines{});  // what the save brought is no event
    LevelSystem::levels.push_back(5);
    LevelSystem::levels.push_back(6);
    LevelSystem::gems.push_back(6);
    LevelSystem::deaths = 3;
    LevelSystem::setLanguageID = 2;
    // Each added level gets a line of its own, while deaths are told as the new total: 3, not the
    // step from 2.
    EXPECT_EQ(Look(events), (Lines{"level 5 completed", "level 6 completed", "gem of level 6 collected",
                                   "death counted: 3 in all", "language set to 2"}));
    EXPECT_EQ(Look(events), Lines{});

    // Erasure and new progress fall between the same two looks. Levels 4, 5 and 6 give way to 7
    // alone, and the erasure must be told before the new level.
    LevelSystem::EraseData();
    LevelSystem::levels.push_back(7);
    LevelSystem::setLanguageID = -1;
    EXPECT_EQ(Look(events), (Lines{"progress erased: no level completed, no gem collected", "level 7 completed",
                                   "language: the device's"}));
}

TEST_F(GameEventsTest, TellsAchievementsAsTheyAreReported) {
    // The cast is not checked at run time: it relies on the fixture's engine holding the recording
    // implementation.
    auto& recorded = static_cast<engine::RecordingAchievements&>(engine().GetAchievements());
    GameEvents events(engine());
    recorded.ReportProgress("achievement_a", 100, nullptr);
    EXPECT_EQ(Look(events), Lines{"achievement reported: achievement_a at 100%"});
    recorded.ReportProgress("achievement_b", 50, nullptr);
    // The first achievement was told by the look before and must not come again. The percentage is
    // passed on, so partial progress is told too.
    EXPECT_EQ(Look(events), Lines{"achievement reported: achievement_b at 50%"});
}

}  // namespace
