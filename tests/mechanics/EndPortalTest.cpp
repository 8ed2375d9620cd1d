/*
 * Tests the exit portal's answer to the question of which scene comes next, and what asking sets
 * off. GetSceneIndex gives the configured scene, or scene 40 when a final portal finds the stop
 * watch of a partial run. Each call also reports the portal's achievement, if it has one, and
 * fades the music out if the portal is set to do so. The parameterized suites share one fixture
 * that builds portals and watches and reads the recorded reports.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "fixtures/EngineFixture.h"
#include "mechanics/EndPortal.h"
#include "menus/StopWatch.h"
#include "platform/core/Engine.h"
#include "platform/services/RecordingAchievements.h"

namespace {

// An arbitrary configured scene; it just has to differ from 40, so that the two possible answers
// can be told apart.
constexpr int kNext = 17;

class ExitPortal : public testing_support::EngineFixture {
protected:
    EndPortal& Portal(bool isFinal, std::optional<std::string> achievement = std::nullopt) {
        auto& portal = Object("Portal").AddComponent<EndPortal>();
        portal.sceneToLoad = kNext;
        portal.isFinalEndPortal = isFinal;
        portal.achievementToUnlock = std::move(achievement);
        return portal;
    }

    StopWatch& Watch(bool partial) {
        // The partial flag is set while the creation group is still open, so the watch is fully
        // configured by the time the group closes.
        engine().BeginCreationGroup();
        auto& watch = Object("StopWatch").AddComponent<StopWatch>();
        watch.isThisAPartialRun = partial;
        engine().EndCreationGroup();
        return watch;
    }

    engine::RecordingAchievements& Reports() {
        // The cast is to a reference, so an engine set up with another achievement service makes
        // the test fail with std::bad_cast instead of reading a null pointer.
        return dynamic_cast<engine::RecordingAchievements&>(engine().GetAchievements());
    }
};

// What the portal can find when asked. Apart from None and FullRun, each value stands for a
// partial run and differs in the state its watch is left in.
enum class Watching { None, FullRun, PartialRun, StoppedPartialRun, PartialRunOnInactiveObject };

struct SceneCase {
    const char* name;
    bool isFinal;
    Watching watch;
    int expected;
};

class ExitPortalScenes : public ExitPortal, public testing::WithParamInterface<SceneCase> {};

TEST_P(ExitPortalScenes, LeadsToTheFinalSceneOnlyAtTheEndOfAOneWorldRun) {
    const SceneCase& c = GetParam();
    EndPortal& portal = Portal(c.isFinal);
    if (c.watch != Watching::None) {
        // Every kind except FullRun gets the partial flag; None does not reach this branch.
        StopWatch& watch = Watch(c.watch != Watching::FullRun);
        watch.StartTimer();
        // A stopped watch still leads to scene 40: it is the partial flag that decides, not
        // whether the timer is running.
        if (c.watch == Watching::StoppedPartialRun) watch.StopTimer();
        if (c.watch == Watching::PartialRunOnInactiveObject) watch.gameObject().SetActive(false);
    }
    Frames(2);
    EXPECT_EQ(portal.GetSceneIndex(), c.expected);
}

// The lambda turns each case's name into the suffix of its test name, so names must be unique and
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitPortalScenes,
    testing::Values(SceneCase{"NextLevel", false, Watching::None, kNext},
                    SceneCase{"NextLevelDuringAPartialRun", false, Watching::PartialRun, kNext},
                    SceneCase{"WorldEndWithoutAWatch", true, Watching::None, kNext},
                    SceneCase{"WorldEndDuringAFullRun", true, Watching::FullRun, kNext},
                    SceneCase{"WorldEndDuringAPartialRun", true, Watching::PartialRun, 40},
                    SceneCase{"WorldEndAfterAStoppedPartialRun", true, Watching::StoppedPartialRun, 40},
                    // Searches see active objects only.
                    SceneCase{"WorldEndWithAHiddenWatch", true, Watching::PartialRunOnInactiveObject, kNext}),
    [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

TEST_F(ExitPortal, APartialRunStartedInAnEarlierSceneEndsAtTheWorldsFinalPortal) {
    engine().RegisterScene(3, [](engine::Engine& e) {
        auto& watch = e.CreateObject("StopWatch").AddComponent<StopWatch>();
        watch.isThisAPartialRun = true;
    });
    // The watch is created in scene 3 alone. The portal here can answer 40 only if that watch
    // outlives the scene change; if it were lost, the answer would be 14.
    engine().RegisterScene(13, [](engine::Engine& e) {
        auto& portal = e.CreateObject("Portal").AddComponent<EndPortal>();
        portal.sceneToLoad = 14;
        portal.isFinalEndPortal = true;
    });
    engine().LoadSceneNow(3);
    Frames(1);
    engine().FindObjectOfType<StopWatch>()->StartTimer();
    engine().LoadScene(13);
    // Gives the requested scene time to load and its portal time to start before the search below
    // looks for it.
    Frames(2);

    auto* portal = engine().FindObjectOfType<EndPortal>();
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->GetSceneIndex(), 40);
}

struct AchievementCase {
    const char* name;
    std::optional<std::string> id;
};

class ExitPortalAchievements : public ExitPortal, public testing::WithParamInterface<AchievementCase> {};

TEST_P(ExitPortalAchievements, ReportsItsAchievementOnEveryAskUnlessItHasNone) {
    const AchievementCase& c = GetParam();
    EndPortal& portal = Portal(false, c.id);
    // Both results are dropped on purpose: this test is about the report that comes with each
    // question. Two calls must give two reports, so the portal does not remember having reported.
    portal.GetSceneIndex();
    portal.GetSceneIndex();

    if (!c.id) {
        EXPECT_TRUE(Reports().reports.empty());
        // Leaves early because the checks below read the identifier, and reading an empty optional
        // is undefined behaviour.
        return;
    }
    ASSERT_EQ(Reports().reports.size(), 2u);
    for (const auto& report : Reports().reports) {
        EXPECT_EQ(report.id, *c.id);
        EXPECT_EQ(report.progress, 100.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, ExitPortalAchievements,
                         testing::Values(AchievementCase{"Absent", std::nullopt},
                                         // Only an absent identifier skips the report.
                                         AchievementCase{"Empty", std::string()},
                                         AchievementCase{"Set", std::string("CgkI_world_one_done")}),
                         [](const testing::TestParamInfo<AchievementCase>& info) {
                             return std::string(info.param.name);
                         });

struct FadeCase {
    bool shouldAudiomanagerReset;
};

class ExitPortalMusic : public ExitPortal, public testing::WithParamInterface<FadeCase> {};

TEST_P(ExitPortalMusic, FadesAllMusicOutOnlyWhenConfiguredTo) {
    const bool fades = GetParam().shouldAudiomanagerReset;
    sound_test::PlaceSoundService(engine(), sound_test::LevelSounds());
    EndPortal& portal = Portal(false);
    portal.shouldAudiomanagerReset = fades;
    Frames(2);
    // The music has to be playing before the question, or the case without a fade would prove
    // nothing and the other could pass without any fade.
    ASSERT_TRUE(AudioManager::instance->IsMusicPlaying("MainTheme"));

    EXPECT_EQ(portal.GetSceneIndex(), kNext);
    // The fade takes about a second, as long as the scene changer waits.
    Frames(65);
    if (fades) {
        // A finished fade takes the whole sound service with it, not just the music, so the
        // instance itself is gone.
        EXPECT_FALSE(AudioManager::instance);
    } else {
        ASSERT_TRUE(AudioManager::instance);
        EXPECT_TRUE(AudioManager::instance->IsMusicPlaying("MainTheme"));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ExitPortalMusic, testing::Values(FadeCase{true}, FadeCase{false}));

// No sound service is placed here although the portal is set to fade the music. The scene index
// and the achievement report must come through all the same.
TEST_F(ExitPortal, AskingWithoutASoundServiceStillAnswers) {
    EndPortal& portal = Portal(false, std::string("id"));
    portal.shouldAudiomanagerReset = true;
    EXPECT_EQ(portal.GetSceneIndex(), kNext);
    EXPECT_EQ(Reports().reports.size(), 1u);
}

}  // namespace
