/*
 * Drives SceneChanger through small scenes and counts frames, 60 to the second. AddScene registers
 * a builder that notes its load and points the fixture's references at the newest scene's objects;
 * Open also loads the scene and runs the frame in which it starts. InFrame runs a call inside a
 * frame by way of a driver object that survives scene changes. The tests then check the animator's
 * trigger history, the panels, the sound service and the frame in which a load or quit arrives. A
 * scene that a test expects to open must be registered before the wait for it runs out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "fixtures/EngineFixture.h"
#include "flow/FlowTypes.h"
#include "flow/SceneChanger.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using sound_test::LevelSounds;

namespace {

// Which objects a test scene is built with; a part left out leaves the changer's pointer to it
// null, and without `audio` the scene adds no sound service.
struct SceneParts {
    bool quitCanvas = true;
    bool settingsCanvas = true;
    bool escapeButton = true;
    bool audio = true;
};

struct Load {
    int scene;
    unsigned long frame;  // the frame at whose end the scene's objects were created
    bool operator==(const Load&) const = default;
};

class SceneChangerTest : public testing_support::EngineFixture {
protected:
    SceneChangerTest() {
        engine::GameObject& go = Object("Driver");
        // Kept across scene loads, or `driver` would dangle after the first one.
        engine().DontDestroyOnLoad(go);
        driver = &go.AddComponent<sound_test::FrameAction>();
    }

    void AddScene(int index, SceneParts parts = {}) {
        // `parts` is captured by value because the builder runs at load time, after AddScene has
        // returned.
        engine().RegisterScene(index, [this, index, parts](engine::Engine& e) {
            loads.push_back({index, e.FrameCount()});
            engine::GameObject& fade = e.CreateObject("Fade");
            fade.AddComponent<engine::Animator>();
            SceneChanger& c = fade.AddComponent<SceneChanger>();
            changer = c;
            quit = parts.quitCanvas ? &e.CreateObject("QuitPanel").AddComponent<engine::Canvas>() : nullptr;
            settings = parts.settingsCanvas ? &e.CreateObject("SettingsPanel").AddComponent<engine::Canvas>() : nullptr;
            escape = parts.escapeButton ? &e.CreateObject("PauseButton").AddComponent<engine::Image>() : nullptr;
            c.quitCanvas = quit.get();
            c.settingsCanvas = settings.get();
            c.escapeButton = escape.get();
            if (parts.audio) sound_test::AddSoundService(e.CreateObject("Audio"), LevelSounds());
        });
    }

    // Loads the scene and lets it start.
    void Open(int index, SceneParts parts = {}) {
        AddScene(index, parts);
        engine().LoadSceneNow(index);
        Frames(1);
    }

    // Queues the call and steps one frame, so on return FrameCount() is still the frame in which
    // it ran; the delay tests count their 60 frames from there.
    void InFrame(std::function<void()> f) {
        driver->queued.push_back(std::move(f));
        Frames(1);
    }

    SceneChanger& Changer() { return *changer.get(); }
    std::vector<std::string> Triggers() {
        return changer->gameObject().GetComponent<engine::Animator>()->TriggerHistory();
    }
    // False as well when there is no sound service.
    bool MenuPlaying() {
        auto* audio = AudioManager::instance.get();
        return audio && audio->IsMusicPlaying("Menu");
    }

    sound_test::FrameAction* driver = nullptr;
    std::vector<Load> loads;
    engine::Ref<SceneChanger> changer;
    engine::Ref<engine::Canvas> quit;
    engine::Ref<engine::Canvas> settings;
    engine::Ref<engine::Image> escape;
};

TEST_F(SceneChangerTest, StartSetsTheFrameRateAndHidesBothPanels) {
    AddScene(3);
    engine().LoadSceneNow(3);
    // LoadSceneNow only builds the objects, so the panels are still visible and the frame rate is
    // not yet set until the first frame runs.
    EXPECT_TRUE(quit->IsShown());
    EXPECT_NE(engine().TargetFrameRate(), 60);
    Frames(1);
    EXPECT_EQ(engine().TargetFrameRate(), 60);
    EXPECT_FALSE(quit->IsShown());
    EXPECT_FALSE(settings->IsShown());
    EXPECT_TRUE(escape->IsShown());
}

TEST_F(SceneChangerTest, StartsWithoutPanelsOrAudio) {
    const SceneParts bare{.quitCanvas = false, .settingsCanvas = false, .escapeButton = false, .audio = false};
    // Going back from scene 3 loads scene 2, which has to be registered first.
    AddScene(2, bare);
    Open(3, bare);
    EXPECT_EQ(engine().TargetFrameRate(), 60);
    InFrame([&] {
        Changer().Settings();
        Changer().ButtonSound();
        Changer().FadeOutMusic("MainTheme");
        Changer().EnableEscapeButton();
        Changer().DisableEscapeButton();
        Changer().BackButton();
    });
    // Missing parts must be passed over silently: even a warning would fail here.
    EXPECT_TRUE(engine().GetLog().Lines().empty());
    Frames(60);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 2) << "back still loads without a sound service";
}

TEST_F(SceneChangerTest, EachFadeOperationSetsItsOwnTriggerOnly) {
    const std::vector<std::pair<void (SceneChanger::*)(), std::vector<std::string>>> cases = {
        {&SceneChanger::FadeOut, {"FadeOut"}},
        {&SceneChanger::FadeIn, {"FadeIn"}},
        {&SceneChanger::FadeOutThenFadeIn, {"FadeOutThenFadeIn"}},
        {&SceneChanger::FadeInSound, {}},
    };
    Open(3);
    std::size_t seen = 0;
    for (const auto& [operation, expected] : cases) {
        InFrame([&, op = operation] { (Changer().*op)(); });
        std::vector<std::string> history = Triggers();
        // The history keeps growing, so what follows the `seen` earlier entries is what this
        // operation added; FadeInSound adds nothing.
        EXPECT_EQ(std::vector<std::string>(history.begin() + static_cast<long>(seen), history.end()), expected);
        seen = history.size();
    }
    // Twice the one-second delay passes, so a fade that also asked for a load or a quit would
    // show.
    Frames(120);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(engine().IsQuitRequested());
    EXPECT_TRUE(AudioManager::instance->IsMusicPlaying("MainTheme"));
    EXPECT_FLOAT_EQ(AudioManager::instance->sounds[0].source->Volume(), 0.5f);
}

TEST_F(SceneChangerTest, LoadSceneFadesAtOnceAndLoadsOnTheFrameOneSecondLater) {
    Open(5);
    AddScene(7);
    InFrame([&] { Changer().LoadScene(7); });
    const unsigned long called = engine().FrameCount();
    EXPECT_EQ(Triggers(), std::vector<std::string>{"FadeOut"});
    // A call in frame 2 gives a load in frame 62: after 59 more frames scene 5 is still open, and
    // the 60th opens scene 7.
    Frames(59);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 5);
    Frames(1);
    EXPECT_EQ(loads.back(), (Load{7, called + 60}));
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 7);
}

TEST_F(SceneChangerTest, ALoadAskedForBeforeTheChangerStartedStillFadesAndLoads) {
    AddScene(5);
    AddScene(7);
    engine().LoadSceneNow(5);
    // Called between the building of the scene and its first frame, so LoadScene must reach the
    // animator without relying on anything done at start.
    Changer().LoadScene(7);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"FadeOut"});
    Frames(60);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 7);
}

TEST_F(SceneChangerTest, OfTwoLoadsHalfASecondApartTheFirstWinsAndEndsTheSecond) {
    Open(5);
    AddScene(7);
    AddScene(8);
    InFrame([&] { Changer().LoadScene(7); });
    const unsigned long first = engine().FrameCount();
    Frames(29);
    // Runs 30 frames after the first call, so scene 7 is due at first + 60 and scene 8 would be at
    // first + 90. Opening scene 7 takes the old changer and its pending wait away; the 240 frames
    // that follow would reveal a late load of scene 8.
    InFrame([&] { Changer().LoadScene(8); });
    EXPECT_EQ(Triggers(), (std::vector<std::string>{"FadeOut", "FadeOut"}));
    Frames(240);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads.back(), (Load{7, first + 60}));
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 7);
}

// One press of the back button: from scene 2 upwards it loads the scene below, in scene 1 it shows
// the quit panel if there is one, and in scene 0 it does no more than play the sound.
struct BackCase {
    const char* label;
    int scene;
    bool quitCanvas;
    int loadsScene;  // -1: no load
    bool quitShown;
};

class BackButton : public SceneChangerTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackButton, StepsBackOneSceneOrOffersToQuitAndPlaysTheMenuSoundAtOnce) {
    const BackCase& c = GetParam();
    Open(c.scene, {.quitCanvas = c.quitCanvas});
    if (c.loadsScene >= 0) AddScene(c.loadsScene);
    InFrame([&] { Changer().BackButton(); });
    const unsigned long called = engine().FrameCount();
    EXPECT_TRUE(MenuPlaying());
    EXPECT_FALSE(AudioManager::instance->sounds[2].source->loop);
    if (quit.get()) {
        EXPECT_EQ(quit->IsShown(), c.quitShown);
    }
    if (c.loadsScene < 0) {
        EXPECT_TRUE(Triggers().empty());
        // Two seconds are enough to reveal a delayed load, which would come after one.
        Frames(120);
        EXPECT_EQ(loads.size(), 1u);
        EXPECT_EQ(engine().ActiveSceneBuildIndex(), c.scene);
    } else {
        EXPECT_EQ(Triggers(), std::vector<std::string>{"FadeOut"});
        Frames(60);
        EXPECT_EQ(loads.back(), (Load{c.loadsScene, called + 60}));
    }
    EXPECT_TRUE(engine().GetLog().Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(SceneChangerTest, BackButton,
                         testing::Values(BackCase{"RootShowsTheQuitPanel", 1, true, -1, true},
                                         BackCase{"RootWithoutPanelShowsNothing", 1, false, -1, false},
                                         BackCase{"LevelGoesOneSceneBack", 5, true, 4, false},
                                         BackCase{"SecondSceneGoesToTheRoot", 2, true, 1, false},
                                         BackCase{"StartUpSceneHasNothingBelow", 0, true, -1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct QuitCase {
    const char* label;
    void (SceneChanger::*operation)();
};

class Quit : public SceneChangerTest, public testing::WithParamInterface<QuitCase> {};

// Both operations must behave alike: one fade at the call, no quit for 59 frames, the request on
// the 60th and no scene load.
TEST_P(Quit, FadesOutAndQuitsOneSecondLater) {
    Open(1);
    InFrame([&] { (Changer().*GetParam().operation)(); });
    EXPECT_EQ(Triggers(), std::vector<std::string>{"FadeOut"});
    Frames(59);
    EXPECT_FALSE(engine().IsQuitRequested());
    Frames(1);
    EXPECT_TRUE(engine().IsQuitRequested());
    EXPECT_EQ(loads.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SceneChangerTest, Quit,
                         testing::Values(QuitCase{"QuitGame", &SceneChanger::QuitGame},
                                         QuitCase{"YesToQuit", &SceneChanger::YesToQuit}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SceneChangerTest, PendingLoadAndQuitWaitWhileTheTimeScaleIsZero) {
    Open(5);
    AddScene(7);
    // Both waits start in one frame and so end in one: 30 frames before the pause, 29 after it and
    // one more make 60. The load must not swallow the quit, although it replaces the scene whose
    // changer asked for it.
    InFrame([&] {
        Changer().LoadScene(7);
        Changer().QuitGame();
    });
    Frames(30);
    engine().SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(engine().IsQuitRequested());
    engine().SetTimeScale(1);
    Frames(29);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(engine().IsQuitRequested());
    Frames(1);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 7);
    EXPECT_TRUE(engine().IsQuitRequested());
}

TEST_F(SceneChangerTest, SettingsShowsThePanelWhichStaysShownAndPlaysTheMenuSound) {
    Open(1);
    InFrame([&] { Changer().Settings(); });
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FALSE(quit->IsShown());
    EXPECT_TRUE(MenuPlaying());
    Frames(120);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(SceneChangerTest, EscapeButtonIsShownAndHiddenOnRequest) {
    Open(5);
    // Called outside a frame, so the change must show at once; repeating the call changes nothing.
    Changer().DisableEscapeButton();
    EXPECT_FALSE(escape->IsShown());
    Changer().DisableEscapeButton();
    EXPECT_FALSE(escape->IsShown());
    Changer().EnableEscapeButton();
    EXPECT_TRUE(escape->IsShown());
}

TEST_F(SceneChangerTest, FadeOutMusicFadesTheNamedSoundAndRemovesTheService) {
    Open(5);
    // An unknown name gives a warning and must leave the service running, as the next call still
    // needs it.
    InFrame([&] { Changer().FadeOutMusic("NoSuchSong"); });
    EXPECT_TRUE(engine().GetLog().Contains(engine::Log::Level::Warning, "The sound: NoSuchSong cannot be found!"));
    InFrame([&] { Changer().FadeOutMusic("MainTheme"); });
    Frames(30);
    ASSERT_NE(AudioManager::instance.get(), nullptr);
    // Half of the one-second fade takes 0.5 to 0.25. One frame changes the volume by 0.5 / 60,
    // about 0.008, so the tolerance of 0.01 allows a shift of one frame.
    EXPECT_NEAR(AudioManager::instance->sounds[0].source->Volume(), 0.25f, 0.01f);
    Frames(30);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
    EXPECT_TRUE(Triggers().empty());
}

// The exit portal's road: the music fades out and the next scene is asked for in the same frame.
TEST_F(SceneChangerTest, TheNextScenesServiceTakesOverWhenTheFadeAndTheLoadMeet) {
    // The old service must be gone when the scene loads whatever volume its fade starts from, even
    // 0, where there is nothing left to lower.
    for (const float themeVolume : {0.5f, 1.0f, 0.0f}) {
        SCOPED_TRACE(themeVolume);
        std::vector<Sound> sounds = LevelSounds();
        sounds[0].volume = themeVolume;
        AudioManager* next = nullptr;
        engine::Ref<AudioManager> old;
        bool oldGoneBeforeLoad = false;
        // Both builders refer to locals of this round, so the two scenes are registered anew in
        // each round.
        engine().RegisterScene(11, [&](engine::Engine& e) {
            // Read before the new service is added, so it tells whether the old one left first.
            oldGoneBeforeLoad = !old.get();
            std::vector<Sound> own = LevelSounds();
            // The sound keeps the name MainTheme and only its clip is renamed, which lets the
            // later check tell the new service's theme from the old one's.
            own[0].clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"NextTheme", 60});
            next = &sound_test::AddSoundService(e.CreateObject("Audio"), own);
            e.CreateObject("Fade").AddComponent<SceneChanger>();
        });
        engine().RegisterScene(10, [&](engine::Engine& e) {
            e.CreateObject("Fade").AddComponent<SceneChanger>();
            sound_test::AddSoundService(e.CreateObject("Audio"), sounds);
        });
        engine().LoadSceneNow(10);
        Frames(1);
        old = AudioManager::instance;
        ASSERT_NE(old.get(), nullptr);
        InFrame([&] {
            // The music fade and the load delay start in the same frame and meet 60 frames later;
            // there the service has to go before the new scene's objects are created.
            AudioManager::instance->StopAllClips();
            engine().FindObjectOfType<SceneChanger>()->LoadScene(11);
        });
        Frames(60);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(oldGoneBeforeLoad);
        EXPECT_EQ(AudioManager::instance.get(), next);
        Frames(1);
        EXPECT_TRUE(next->IsMusicPlaying("MainTheme"));
        EXPECT_EQ(next->sounds[0].source->clip->name, "NextTheme");
        EXPECT_EQ(engine().CountObjectsOfType<AudioManager>(), 1);
        // Leave no service behind for the next round.
        engine().Destroy(next->gameObject());
        Frames(1);
    }
}

TEST_F(SceneChangerTest, ScenesReachEveryOperationByName) {
    engine::TypeRegistry& registry = engine().System<engine::TypeRegistry>();
    RegisterFlowTypes(registry);
    const engine::TypeInfo* info = registry.Find("SceneChanger");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields;
    for (const auto& f : info->fields) fields.push_back(f.name);
    // Compared as a whole list, so an added, missing or reordered field fails; of the entries
    // below only the presence is checked.
    EXPECT_EQ(fields, (std::vector<std::string>{"escapeButton", "quitCanvas", "settingsCanvas"}));
    for (const char* entry : {"FadeOut", "FadeIn", "FadeOutThenFadeIn", "BackButton", "YesToQuit", "QuitGame",
                              "Settings", "ButtonSound", "FadeInSound", "EnableEscapeButton", "DisableEscapeButton"})
        EXPECT_NE(info->FindEntry(entry), nullptr) << entry;

    Open(5);
    AddScene(9);
    // This reference empties once the service is destroyed, whereas `instance` could by then name
    // another one.
    const engine::Ref<AudioManager> audio = AudioManager::instance;
    // These two operations take an argument, so they are proved by real calls through the
    // registry, one with a string and one with a number.
    EXPECT_TRUE(registry.Invoke(Changer(), "FadeOutMusic", std::string("MainTheme")));
    EXPECT_TRUE(registry.Invoke(Changer(), "LoadScene", 9));
    Frames(60);
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), 9);
    EXPECT_FALSE(audio.get()) << "the theme faded out";
}

}  // namespace
