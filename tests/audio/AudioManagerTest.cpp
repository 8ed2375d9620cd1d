/*
 * Exercises the sound service inside an engine that is stepped frame by frame, and judges it by
 * source volumes, play state and log lines. The fixture places services and can run a call within
 * a frame. Most tests step one frame after placing a service, because the main theme starts then
 * and not at creation. AudioManager::instance is shared state: a finished fade destroys the
 * service, so an empty instance is how the tests see that a fade has ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using sound_test::LevelSounds;
using sound_test::MakeSound;

namespace {

class AudioService : public testing_support::EngineFixture {
protected:
    AudioService() {
        engine::GameObject& go = Object("Driver");
        // Surviving scene loads keeps the driver pointer valid in tests that change scenes.
        engine().DontDestroyOnLoad(go);
        driver = &go.AddComponent<sound_test::FrameAction>();
    }

    AudioManager& Place(std::vector<Sound> sounds) {
        return sound_test::PlaceSoundService(engine(), std::move(sounds));
    }

    // Runs f inside the next frame, so that it sees that frame's time.
    void InFrame(std::function<void()> f) {
        // The queued call has run by the time this returns, so f may capture the test's locals by
        // reference. A fade started this way takes its first step in this same frame, which the
        // step counts below rely on.
        driver->queued.push_back(std::move(f));
        Frames(1);
    }

    // Needs an entry whose source already exists; the service makes the sources at creation, so
    // this works as soon as Place returns.
    static engine::AudioSource& SourceOf(const Sound& s) { return *s.source.get(); }
    // Repeats the service's warning word for word, so a change to that wording must be made here
    // too.
    bool WarnedAbout(const std::string& name) {
        return engine().GetLog().Contains(engine::Log::Level::Warning, "The sound: " + name + " cannot be found!");
    }

    sound_test::FrameAction* driver = nullptr;
};

TEST_F(AudioService, CreationRegistersTheServiceAndGivesEveryEntryItsOwnSource) {
    std::vector<Sound> sounds = LevelSounds();
    // MakeSound gives every entry pitch 1, so one different value is needed to show that the pitch
    // is copied per entry.
    sounds[2].pitch = 0.8f;
    sounds[3].playOnAwake = true;
    AudioManager& service = Place(sounds);

    EXPECT_EQ(AudioManager::instance.get(), &service);
    EXPECT_TRUE(service.gameObject().SurvivesSceneLoads());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(sounds[i].name);
        engine::AudioSource* source = service.sounds[i].source.get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(&source->gameObject(), &service.gameObject());
        EXPECT_EQ(source->clip, sounds[i].clip);
        EXPECT_FLOAT_EQ(source->Volume(), sounds[i].volume);
        EXPECT_FLOAT_EQ(source->pitch, sounds[i].pitch);
        EXPECT_EQ(source->loop, sounds[i].loop);
        EXPECT_EQ(source->playOnAwake, sounds[i].playOnAwake);
    }
    EXPECT_NE(service.sounds[0].source.get(), service.sounds[1].source.get());
}

TEST_F(AudioService, StartPlaysTheMainThemeLoopedEvenWhenAuthoredWithoutLoop) {
    std::vector<Sound> sounds = LevelSounds();
    sounds[0].loop = false;
    AudioManager& service = Place(sounds);
    // Creation makes the source but does not play it; the theme starts in the first frame.
    EXPECT_FALSE(SourceOf(service.sounds[0]).IsPlaying());
    Frames(1);
    EXPECT_TRUE(SourceOf(service.sounds[0]).IsPlaying());
    EXPECT_TRUE(SourceOf(service.sounds[0]).loop);
    EXPECT_FALSE(service.sounds[0].loop);  // the entry keeps its authored flag
    EXPECT_FALSE(SourceOf(service.sounds[1]).IsPlaying());
}

TEST_F(AudioService, TheRegisteredServiceSurvivesLoadsAndKeepsPlaying) {
    AudioManager* created = nullptr;
    engine().RegisterScene(
        2, [&](engine::Engine& e) { created = &sound_test::AddSoundService(e.CreateObject("Audio"), LevelSounds()); });
    engine().RegisterScene(3, [](engine::Engine& e) { e.CreateObject("Floor"); });
    engine().LoadSceneNow(2);
    // Lets the theme start before the scene changes, so the check below shows it playing on and
    // not merely starting late.
    Frames(10);
    engine().LoadScene(3);
    Frames(1);
    ASSERT_EQ(AudioManager::instance.get(), created);
    EXPECT_TRUE(AudioManager::instance->IsMusicPlaying("MainTheme"));
    EXPECT_EQ(engine().CountObjectsOfType<AudioManager>(), 1);
}

TEST_F(AudioService, AReloadedSceneKeepsTheMusicWithoutABreakAndItsOwnServiceGoes) {
    std::vector<AudioManager*> created;
    // The factory runs once per load, so this collects the first service and the one the reload
    // makes.
    engine().RegisterScene(4, [&](engine::Engine& e) {
        created.push_back(&sound_test::AddSoundService(e.CreateObject("Audio"), LevelSounds()));
    });
    engine().LoadSceneNow(4);
    Frames(30);
    AudioManager* first = created.front();
    engine::AudioSource& theme = SourceOf(first->sounds[0]);
    engine().LoadScene(4);
    float lastTime = theme.PlaybackTime();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_TRUE(theme.IsPlaying()) << "frame " << i;
        // A restart would still read as playing, so the playback time must also grow in every
        // frame. The clip lasts 60 s and the test about one, so the time does not wrap round.
        ASSERT_GT(theme.PlaybackTime(), lastTime) << "the theme restarted at frame " << i;
        lastTime = theme.PlaybackTime();
    }
    // Two creations prove that the reload did build a second service, which the counts below then
    // show to be gone.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(AudioManager::instance.get(), first);
    EXPECT_EQ(engine().CountObjectsOfType<AudioManager>(), 1);
    // One source per entry of the surviving service: four here. Eight would mean that the removed
    // service had left its sources behind.
    EXPECT_EQ(engine().CountObjectsOfType<engine::AudioSource>(), static_cast<int>(first->sounds.size()));
}

TEST_F(AudioService, RequestsReachTheFirstEntryOfThatExactName) {
    // Two entries share the name but not the volume, and the requests must reach the one at index
    // 1.
    AudioManager& service = Place(
        {MakeSound("MainTheme", true, 0.5f, true), MakeSound("Menu", false, 0.4f), MakeSound("Menu", false, 0.6f)});
    Frames(1);
    service.PlayClip("Menu", false);
    EXPECT_TRUE(SourceOf(service.sounds[1]).IsPlaying());
    EXPECT_FALSE(SourceOf(service.sounds[2]).IsPlaying());
    EXPECT_TRUE(service.IsMusicPlaying("Menu"));
    service.StopClipWithoutFade("Menu");
    EXPECT_FALSE(SourceOf(service.sounds[1]).IsPlaying());

    service.SetSound(true);  // both entries now at full volume, so only the fade shows which one it took
    service.StopClip("Menu");
    Frames(30);
    // Both effects start at 1.0. After 30 frames of a 60-frame fade the chosen one is at about
    // half, well under 0.6, while its namesake stays at 1.0.
    EXPECT_LT(SourceOf(service.sounds[1]).Volume(), 0.6f);
    EXPECT_FLOAT_EQ(SourceOf(service.sounds[2]).Volume(), 1.0f);
    EXPECT_FALSE(WarnedAbout("Menu"));
}

TEST_F(AudioService, UnknownOrDifferentlyCasedNamesWarnAndChangeNothing) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    // Wrapping the requests to one signature lets each be tried with each wrong name.
    const std::vector<std::function<void(const std::string&)>> requests = {
        [&](const std::string& n) { service.PlayClip(n, true); },
        [&](const std::string& n) { service.StopClipWithoutFade(n); },
        [&](const std::string& n) { service.StopClip(n); },
    };
    for (const char* name : {"menu", "MAINTHEME", "Nothing", ""}) {
        for (const auto& request : requests) {
            // Clearing before each request lets the line count of 1 show that a request warns
            // exactly once.
            engine().GetLog().Clear();
            request(name);
            EXPECT_TRUE(WarnedAbout(name)) << name;
            EXPECT_EQ(engine().GetLog().Lines().size(), 1u) << name;
            EXPECT_FALSE(service.IsMusicPlaying(name)) << name;
        }
    }
    // Two seconds outlast a one-second fade, so a fade wrongly started by a StopClip above would
    // have destroyed the service by now.
    Frames(120);
    EXPECT_EQ(AudioManager::instance.get(), &service);
    EXPECT_TRUE(SourceOf(service.sounds[0]).IsPlaying());
    EXPECT_FALSE(SourceOf(service.sounds[2]).IsPlaying());
    EXPECT_FLOAT_EQ(SourceOf(service.sounds[0]).Volume(), 0.5f);
}

TEST_F(AudioService, IsMusicPlayingOfAnUnknownNameAnswersFalseQuietly) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    EXPECT_FALSE(service.IsMusicPlaying("BossTheme"));
    EXPECT_TRUE(service.IsMusicPlaying("MainTheme"));
    EXPECT_FALSE(service.IsMusicPlaying("NoSuchTheme"));
    // Asking is silent, unlike the play and stop requests, which log a warning for a name they do
    // not know.
    EXPECT_TRUE(engine().GetLog().Lines().empty());
}

TEST_F(AudioService, PlayClipRestartsFromTheBeginningAndSetsOnlyTheSourceLoopFlag) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    engine::AudioSource& boss = SourceOf(service.sounds[1]);
    service.PlayClip("BossTheme", true);
    Frames(30);
    // About half a second has been played, so the zero read after the next PlayClip can come only
    // from a restart.
    ASSERT_GT(boss.PlaybackTime(), 0.4f);
    service.PlayClip("BossTheme", true);
    EXPECT_TRUE(boss.IsPlaying());
    EXPECT_FLOAT_EQ(boss.PlaybackTime(), 0.0f);
    EXPECT_TRUE(boss.loop);
    EXPECT_FALSE(service.sounds[1].loop);
    service.PlayClip("BossTheme", false);
    EXPECT_FALSE(boss.loop);
}

TEST_F(AudioService, StopClipWithoutFadeStopsAtOnceAndKeepsTheVolume) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    service.StopClipWithoutFade("MainTheme");
    EXPECT_FALSE(service.IsMusicPlaying("MainTheme"));
    EXPECT_FLOAT_EQ(SourceOf(service.sounds[0]).Volume(), 0.5f);
    // Longer than a fade: stopping without one must not lead to the service being destroyed later.
    Frames(120);
    EXPECT_EQ(AudioManager::instance.get(), &service);
}

// Frames are counted from the calling frame (0); the service is gone after frame goneEarliest..goneLatest.
struct FadeCase {
    const char* label;
    float volume;
    bool allMusic;     // StopAllClips on entry 0, else StopClip of entry 0
    int goneEarliest;  // -1: never
    int goneLatest;
};

// Adds the fade table to the service fixture, so each row runs with a fresh engine and driver.
class Fades : public AudioService, public testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, FallLinearlyOverOneSecondAndDestroyTheServiceAtSilence) {
    const FadeCase& c = GetParam();
    std::vector<Sound> sounds = LevelSounds();
    sounds[0].volume = c.volume;
    AudioManager& service = Place(sounds);
    Frames(1);
    // These references are copied out because the entry list goes with the service. They read as
    // null once the sources are destroyed, which is checked at the end.
    engine::Ref<engine::AudioSource> theme = service.sounds[0].source;
    engine::Ref<engine::AudioSource> effect = service.sounds[3].source;
    InFrame([&] { c.allMusic ? service.StopAllClips() : service.StopClip("MainTheme"); });

    std::vector<float> volumes;  // after each frame, from the calling one on
    int goneAfter = -1;
    for (int frame = 0; frame <= 120; ++frame) {
        // Frame 0 is the calling frame, which InFrame has already run, so the first pass only
        // looks at the result.
        if (frame > 0) Frames(1);
        // Must come before the volume is read, since theme refers to nothing once the service has
        // gone.
        if (!AudioManager::instance.get()) {
            goneAfter = frame;
            break;
        }
        volumes.push_back(theme->Volume());
        EXPECT_FLOAT_EQ(effect->Volume(), 0.9f) << "only the faded entry changes";
    }
    // A row that expects no destruction must also show an unchanged volume after all 120 frames.
    if (c.goneEarliest < 0) {
        EXPECT_EQ(goneAfter, -1);
        EXPECT_FLOAT_EQ(volumes.back(), c.volume);
        return;
    }
    // 1/60 s frames in float: the 61st step takes the last crumb, still inside the frame that ends 1 s after the call.
    EXPECT_GE(goneAfter, c.goneEarliest);
    EXPECT_LE(goneAfter, c.goneLatest);
    EXPECT_FALSE(theme.get()) << "the sources go with the service";
    EXPECT_FALSE(effect.get());
    // With a silent entry 0 the service goes in frame 0, so volumes is empty and must not be
    // indexed.
    if (c.volume > 0) {
        // One step has been taken by the end of the calling frame: from 0.5 the volume is 0.5 *
        // 59/60, about 0.492. Index 29 therefore comes after 30 steps, which is half.
        EXPECT_NEAR(volumes[0], c.volume * (1 - 1 / 60.0f), 1e-4);
        EXPECT_NEAR(volumes[29], c.volume * 0.5f, 1e-3) << "half the volume after 0.5 s";
        EXPECT_GT(volumes.back(), 0.0f) << "still audible in the frame before the service went";
    }
}

// The two silent rows show where the requests differ: StopClip leaves the service alone, while
// StopAllClips removes it in the calling frame. Labels become part of the test names, so they must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(AudioService, Fades,
                         testing::Values(FadeCase{"StopClipHalfVolume", 0.5f, false, 59, 60},
                                         FadeCase{"StopClipFullVolume", 1.0f, false, 59, 60},
                                         FadeCase{"StopClipSilentEntryLeftAlone", 0.0f, false, -1, -1},
                                         FadeCase{"AllMusic", 0.8f, true, 59, 60},
                                         FadeCase{"AllMusicSilentEntryZeroGoesAtOnce", 0.0f, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioService, AFadeOfANonPlayingEntryStillDestroysTheService) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    ASSERT_FALSE(service.IsMusicPlaying("BossTheme"));
    service.StopClip("BossTheme");
    // One frame more than the 60 of a full fade, to cover the rounding of the last step.
    Frames(61);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
}

TEST_F(AudioService, AllMusicFadeOnAnEmptyListDoesNothing) {
    // With no entries there is no entry 0 whose volume could be faded, so StopAllClips must
    // neither fail nor destroy the service.
    AudioManager& service = Place({});
    Frames(1);
    service.StopAllClips();
    Frames(120);
    EXPECT_EQ(AudioManager::instance.get(), &service);
    EXPECT_EQ(engine().GetLog().Lines().size(), 1u) << "only the missing main theme at start";
    EXPECT_TRUE(WarnedAbout("MainTheme"));
}

TEST_F(AudioService, FadesStandStillWhileTheTimeScaleIsZero) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    InFrame([&] { service.StopClip("MainTheme"); });
    Frames(10);
    // Eleven steps have been taken, one inside InFrame and ten after it, so the volume held is
    // about 0.5 * 49/60, or 0.408.
    const float held = SourceOf(service.sounds[0]).Volume();
    engine().SetTimeScale(0);
    // Five seconds' worth of frames would end the fade several times over if it ignored the time
    // scale.
    Frames(300);
    EXPECT_FLOAT_EQ(SourceOf(service.sounds[0]).Volume(), held);
    EXPECT_EQ(AudioManager::instance.get(), &service);
    engine().SetTimeScale(1);
    // Brings the total to 56 steps, still short of silence. The six frames after the next check
    // make 62, which is past it.
    Frames(45);
    EXPECT_EQ(AudioManager::instance.get(), &service);
    Frames(6);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
}

TEST_F(AudioService, TwoFadesTogetherReachSilenceInHalfTheTime) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    // Both fades start in one frame, so each takes its first step there, one after the other.
    InFrame([&] {
        service.StopClip("MainTheme");
        service.StopClip("MainTheme");
    });
    Frames(28);
    ASSERT_EQ(AudioManager::instance.get(), &service);
    // The second fade records its start after the first one's opening step.
    const float first = 0.5f, second = 0.5f * (1 - 1 / 60.0f);
    // Each fade takes a sixtieth of its own starting volume per step. After 29 steps, one in the
    // calling frame and 28 after it, the volume is 0.5 - 0.9917 * 29/60, about 0.021.
    EXPECT_NEAR(SourceOf(service.sounds[0]).Volume(), 0.5f - (first + second) * 29 / 60.0f, 1e-4);
    // Step 30 leaves about 0.004 and step 31 would go below zero, so the service goes within these
    // two frames.
    Frames(2);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
    // The fade that did not finish first must end quietly once the service is gone.
    EXPECT_TRUE(engine().GetLog().Lines().empty());
}

struct SwitchCase {
    const char* label;
    std::function<void(AudioManager&)> apply;
    float music;    // expected volume of every music entry, or < 0 for "as authored"
    float effects;  // same for every effect entry
};

TEST_F(AudioService, MusicAndSoundSwitchesTouchOnlyTheirOwnKind) {
    // The volumes set here differ from all those in LevelSounds, so an entry that was skipped or
    // wrongly touched shows up.
    const std::vector<SwitchCase> cases = {
        {"music on at 0.6", [](AudioManager& a) { a.SetMusic(true, 0.6f); }, 0.6f, -1},
        {"music off", [](AudioManager& a) { a.SetMusic(false, 0.6f); }, 0.0f, -1},
        {"effects on", [](AudioManager& a) { a.SetSound(true); }, -1, 1.0f},
        {"effects off", [](AudioManager& a) { a.SetSound(false); }, -1, 0.0f},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Sound> authored = LevelSounds();
        AudioManager& service = Place(authored);
        c.apply(service);
        for (std::size_t i = 0; i < authored.size(); ++i) {
            const float want = authored[i].isMusic ? c.music : c.effects;
            // Zero is a real expected volume, so only a negative number can stand for the authored
            // one.
            const float expected = want < 0 ? authored[i].volume : want;
            EXPECT_FLOAT_EQ(SourceOf(service.sounds[i]).Volume(), expected) << authored[i].name;
            // A switch changes the entry's own volume along with the source's, unlike the loop
            // flag, which PlayClip sets on the source alone.
            EXPECT_FLOAT_EQ(service.sounds[i].volume, expected) << authored[i].name;
        }
        // The old service must be gone before the next case places its own, or that one would
        // count as a duplicate and be marked for destruction.
        engine().Destroy(service.gameObject());
        Frames(1);
    }
}

TEST_F(AudioService, WithTheMusicOffAFadeLeavesTheServiceButTheAllMusicFadeRemovesIt) {
    AudioManager& service = Place(LevelSounds());
    Frames(1);
    // Sets every music entry to 0, so the StopClip that follows has nothing to fade and the
    // service stays.
    service.SetMusic(false, 1.0f);
    service.StopClip("MainTheme");
    Frames(120);
    ASSERT_EQ(AudioManager::instance.get(), &service);
    InFrame([&] { service.StopAllClips(); });
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
}

TEST_F(AudioService, AfterTheServiceHasGoneTheReferenceReadsAbsentAndTheNextServiceRegisters) {
    AudioManager& first = Place(LevelSounds());
    Frames(1);
    InFrame([&] { first.StopAllClips(); });
    // InFrame took the first step, so 60 more frames make 61, enough for the last remainder of the
    // volume.
    Frames(60);
    EXPECT_EQ(AudioManager::instance.get(), nullptr);
    EXPECT_FALSE(AudioManager::instance);
    // The pattern for callers: take the pointer once and test it. It is null here, so PlayClip is
    // not reached.
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("Menu", false);

    AudioManager& next = Place(LevelSounds());
    EXPECT_EQ(AudioManager::instance.get(), &next);
    // A service registered after the old one has gone is not taken for a duplicate.
    EXPECT_FALSE(next.gameObject().IsDestroyRequested());
    Frames(1);
    EXPECT_TRUE(next.IsMusicPlaying("MainTheme"));
}

TEST_F(AudioService, AServiceCreatedInTheFrameThatSilencedTheOldOneTakesOver) {
    std::vector<Sound> silentTheme = LevelSounds();
    // Silence makes StopAllClips finish within the calling frame, which is the moment this test
    // needs.
    silentTheme[0].volume = 0;
    AudioManager& old = Place(silentTheme);
    Frames(1);
    AudioManager* next = nullptr;
    InFrame([&] {
        // Must come before the new service is placed; a service created while another is still
        // registered is marked for destruction.
        old.StopAllClips();
        next = &sound_test::PlaceSoundService(engine(), LevelSounds(), "NextAudio");
    });
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(AudioManager::instance.get(), next);
    Frames(1);
    EXPECT_TRUE(next->IsMusicPlaying("MainTheme"));
}

TEST_F(AudioService, ASecondServicePlaysItsOwnThemeUntilItGoesAndNeverServesRequests) {
    AudioManager& first = Place(LevelSounds());
    AudioManager& second = Place(LevelSounds());
    EXPECT_EQ(AudioManager::instance.get(), &first);
    // The duplicate is only marked here, and until the frame runs it is complete, with its own
    // sources. Its removal must leave instance pointing at the first service.
    EXPECT_TRUE(second.gameObject().IsDestroyRequested());
    EXPECT_TRUE(second.gameObject().SurvivesSceneLoads());
    EXPECT_NE(second.sounds[0].source.get(), nullptr);
    Frames(1);
    EXPECT_EQ(engine().CountObjectsOfType<AudioManager>(), 1);
    EXPECT_EQ(AudioManager::instance.get(), &first);
}

}  // namespace
