/*
 * Exercises the StopWatch component in a running test engine: when it offers its start button, how
 * it counts time while scenes change, and when it disappears. Completed levels come from
 * LevelSystem, whose static data the fixture erases around each test, so they must be recorded
 * before the watch is created. The run tests load registered scenes and step frame by frame, sixty
 * frames to a second. They hold the watch through an engine::Ref, which turns false once the
 * object is gone and so tells survival from destruction.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/EngineFixture.h"
#include "menus/MenusTypes.h"
#include "menus/StopWatch.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LevelSystem.h"

namespace {

constexpr int kSelection = 3;
constexpr int kLevel = 4;
constexpr int kNextLevel = 5;

struct WatchSetup {
    bool partial = false;
    int lastLevel = 0;
};

// A stopwatch object with its button, background and label as children, as a scene places it.
StopWatch& AddStopWatch(engine::Engine& e, WatchSetup setup, const std::string& name = "StopWatch") {
    // Creating the children and assigning the fields inside one creation group means the watch is
    // fully wired when the group closes.
    e.BeginCreationGroup();
    engine::GameObject& root = e.CreateObject(name);
    auto& watch = root.AddComponent<StopWatch>();
    watch.isThisAPartialRun = setup.partial;
    watch.lastLevelOfTheWorld = setup.lastLevel;
    auto& button = e.CreateObject("Button", &root).AddComponent<engine::Image>();
    auto& background = e.CreateObject("Background", &root).AddComponent<engine::Image>();
    auto& label = e.CreateObject("Time", &root).AddComponent<engine::Text>();
    // Both start hidden, so the later checks that they are shown really test StartTimer.
    background.SetShown(false);
    label.SetShown(false);
    watch.stopWatchButton = button;
    watch.stopWatchBackground = background;
    watch.stopWatchText = label;
    e.EndCreationGroup();
    return watch;
}

class StopWatchFixture : public testing_support::EngineFixture {
protected:
    // LevelSystem is static and outlives the engine, so levels left over from one test would
    // change whether the next test's watch is available.
    StopWatchFixture() { LevelSystem::EraseData(); }
    ~StopWatchFixture() override { LevelSystem::EraseData(); }

    // Both ends are included: 4 to 33 records thirty levels, while 1 to 0 records none.
    static void CompleteLevels(int first, int last) {
        for (int level = first; level <= last; ++level) LevelSystem::AddToLevelList(level);
    }
};

struct AvailabilityCase {
    const char* name;
    WatchSetup setup;
    int firstCompleted, lastCompleted;  // a range of build indices, empty when first > last
    int alsoCompleted;                  // one more, or 0
    bool shown;
};

class StopWatchAvailability : public StopWatchFixture, public testing::WithParamInterface<AvailabilityCase> {};

TEST_P(StopWatchAvailability, OffersItsStartButtonOnlyWhenTheRunIsAvailable) {
    const AvailabilityCase& c = GetParam();
    CompleteLevels(c.firstCompleted, c.lastCompleted);
    if (c.alsoCompleted) LevelSystem::AddToLevelList(c.alsoCompleted);
    StopWatch& watch = AddStopWatch(engine(), c.setup);
    EXPECT_EQ(watch.stopWatchButton->IsShown(), c.shown);
    EXPECT_FALSE(watch.IsInSpeedrunMode());
}

// A full run needs thirty completed levels: 4 to 32 makes 29 and leaves the button hidden, 4 to 33
// makes 30 and shows it. A partial run depends on its last level instead: 13 alone is enough, but
// the thirty levels from 14 to 43 are not, because 13 is missing.
INSTANTIATE_TEST_SUITE_P(
    Progress, StopWatchAvailability,
    testing::Values(AvailabilityCase{"FullRunAfter29Levels", {false, 0}, 4, 32, 0, false},
                    AvailabilityCase{"FullRunAfter30Levels", {false, 0}, 4, 33, 0, true},
                    AvailabilityCase{"FullRunAfterMore", {false, 0}, 1, 40, 0, true},
                    AvailabilityCase{"FullRunWithNothingDone", {false, 0}, 1, 0, 0, false},
                    AvailabilityCase{"PartialRunAfterItsLastLevelAlone", {true, 13}, 1, 0, 13, true},
                    AvailabilityCase{"PartialRunWithEverythingButItsLastLevel", {true, 13}, 14, 43, 0, false},
                    AvailabilityCase{"PartialRunOfWorldTwo", {true, 24}, 4, 13, 24, true}),
    [](const testing::TestParamInfo<AvailabilityCase>& info) { return std::string(info.param.name); });

class StopWatchRun : public StopWatchFixture {
protected:
    StopWatchRun() {
        CompleteLevels(4, 33);
        // This callback runs on every load of the selection scene, so returning there during a run
        // adds a second watch beside the surviving one.
        engine().RegisterScene(kSelection, [](engine::Engine& e) { AddStopWatch(e, {}); });
        engine().RegisterScene(kLevel, [](engine::Engine& e) { e.CreateObject("Level"); });
        engine().RegisterScene(kNextLevel, [](engine::Engine& e) { e.CreateObject("Level"); });
        engine().LoadSceneNow(kSelection);
        Frames(1);
        watch = engine().FindObjectOfType<StopWatch>();
    }

    std::string Shown() const { return watch->stopWatchText->text; }

    engine::Ref<StopWatch> watch;
};

TEST_F(StopWatchRun, CountsScaledTimeAcrossTheLevelsOfTheRun) {
    ASSERT_TRUE(watch);
    ASSERT_TRUE(watch->stopWatchButton->IsShown()) << "all thirty levels are done";
    watch->StartTimer();
    EXPECT_TRUE(watch->IsInSpeedrunMode());
    EXPECT_TRUE(watch->stopWatchBackground->IsShown());
    EXPECT_TRUE(watch->stopWatchText->IsShown());

    Frames(60);
    EXPECT_NEAR(watch->CurrentTime(), 1.0f, 1e-4f);
    EXPECT_EQ(Shown(), "0:01");

    engine().LoadScene(kLevel);
    // Frames spent changing scenes must count too: three stretches of 60 frames, two of them begun
    // by a load, add up to 3.0 seconds.
    Frames(60);
    ASSERT_TRUE(watch) << "a started watch survives scene loads";
    EXPECT_TRUE(watch->stopWatchText) << "with its label";
    engine().LoadScene(kNextLevel);
    Frames(60);
    ASSERT_TRUE(watch);
    EXPECT_NEAR(watch->CurrentTime(), 3.0f, 1e-4f);
    EXPECT_EQ(Shown(), "0:03");

    // Paused: the time stands still.
    engine().SetTimeScale(0);
    Frames(120);
    EXPECT_NEAR(watch->CurrentTime(), 3.0f, 1e-4f);
    engine().SetTimeScale(1);
    Frames(30);
    EXPECT_NEAR(watch->CurrentTime(), 3.5f, 1e-4f);
}

TEST_F(StopWatchRun, StoppingHidesTheTimeAndKeepsItButStartingAgainBeginsAtZero) {
    watch->StartTimer();
    Frames(90);
    // GetTimer does more than read: it ends the run and hides the display, then returns the time
    // reached, here 90 frames or 1.5 seconds. CurrentTime reads without stopping.
    const float atStop = watch->GetTimer();
    EXPECT_NEAR(atStop, 1.5f, 1e-4f);
    EXPECT_FALSE(watch->IsInSpeedrunMode());
    EXPECT_FALSE(watch->stopWatchBackground->IsShown());
    EXPECT_FALSE(watch->stopWatchText->IsShown());
    Frames(60);
    EXPECT_FLOAT_EQ(watch->CurrentTime(), atStop);
    EXPECT_EQ(Shown(), "0:01");

    engine().LoadScene(kLevel);
    Frames(1);
    ASSERT_TRUE(watch) << "a stopped watch still survives";
    EXPECT_FALSE(watch->IsThisAPartialRun());

    watch->StartTimer();
    EXPECT_FLOAT_EQ(watch->CurrentTime(), 0.0f);
    EXPECT_TRUE(watch->stopWatchText->IsShown());
    Frames(30);
    EXPECT_NEAR(watch->CurrentTime(), 0.5f, 1e-4f);
}

TEST_F(StopWatchRun, AWatchStartedBesideARunningOneRemovesItselfAndLeavesTheOtherRunning) {
    watch->StartTimer();
    Frames(60);
    engine().LoadScene(kSelection);
    Frames(1);
    ASSERT_TRUE(watch);
    StopWatch* second = nullptr;
    engine().ForEachObjectOfType<StopWatch>([&](StopWatch& w) {
        if (&w != watch.get()) second = &w;
    });
    ASSERT_NE(second, nullptr);
    // The raw pointer must not be used once the second watch has removed itself, but the Ref to
    // its object can still be tested.
    engine::Ref<engine::GameObject> secondObject(second->gameObject());
    // With the 60 and 1 frames before, this makes about 1.5 seconds, so a result above 1.4 shows
    // the clock ran on through the load.
    Frames(29);

    const float before = watch->CurrentTime();
    EXPECT_GT(before, 1.4f);
    second->StartTimer();
    Frames(1);
    EXPECT_FALSE(secondObject);
    ASSERT_TRUE(watch);
    EXPECT_NEAR(watch->CurrentTime(), before + kFrame, 1e-4f) << "the first run goes on with its own time";
    engine().LoadScene(kLevel);
    Frames(1);
    EXPECT_TRUE(watch);
    EXPECT_EQ(engine().CountObjectsOfType<StopWatch>(), 1);
}

TEST_F(StopWatchRun, AnUnstartedWatchEndsWithItsScene) {
    engine().LoadScene(kLevel);
    Frames(1);
    EXPECT_FALSE(watch);
}

TEST_F(StopWatchRun, SceneBindingsReachItsEntryPoints) {
    auto& registry = engine().System<engine::TypeRegistry>();
    RegisterMenusTypes(registry);
    ASSERT_TRUE(registry.Invoke(*watch.get(), "StartTimer", {}));
    EXPECT_TRUE(watch->IsInSpeedrunMode());
    ASSERT_TRUE(registry.Invoke(*watch.get(), "StopTimer", {}));
    EXPECT_FALSE(watch->IsInSpeedrunMode());
    ASSERT_TRUE(registry.Invoke(*watch.get(), "DisableSpeedrunMode", {}));
    EXPECT_FALSE(watch->stopWatchButton->IsShown());
    // Destruction comes last because the earlier calls need a live watch, and a frame passes
    // before the Ref is tested.
    ASSERT_TRUE(registry.Invoke(*watch.get(), "DestroyTimer", {}));
    Frames(1);
    EXPECT_FALSE(watch);
}

}  // namespace
