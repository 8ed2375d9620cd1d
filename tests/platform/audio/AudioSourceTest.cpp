/*
 * Plays clips that have a name and a length on audio sources, moves time on in fixed steps, and
 * checks both the state of the source and what the audio system's listener is told. The fixture
 * turns each event into a line such as "Music MainTheme started@0", object, clip, event and frame
 * number, and the tests compare the whole list, so an extra or a missing event fails them too.
 * Volume is tested on a source outside any engine. The last test builds its own engine, since it
 * needs one in which no audio system exists yet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorControllerReader.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/binding/TypeRegistry.h"

using namespace engine;

namespace {

// An eighth of a second is exact in binary, so sums of steps meet clip ends such as 0.5 s without
// rounding and the frame counts below can be exact.
constexpr float kStep = 0.125f;

AudioClipRef Clip(const char* name, float length) { return std::make_shared<AudioClip>(AudioClip{name, length}); }

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    // The listener is set before a source exists, so that even a start during creation is heard.
    // Asking for the system here also creates it.
    void SetUp() override {
        engine().System<AudioSystem>().SetListener([this](const AudioSource& s, AudioSystem::Event e) {
            heard.push_back(s.gameObject().name + " " + (s.clip ? s.clip->name : "-") + " " +
                            AudioSystem::EventName(e) + "@" + std::to_string(engine().FrameCount()));
        });
    }
    AudioSource& Source(const char* object, AudioClipRef clip) {
        auto& s = Object(object).AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void Step(int n = 1) { Frames(n, kStep); }

    std::vector<std::string> heard;
};

TEST(AudioSourceVolume, IsHeldWithinZeroAndOne) {
    struct Case {
        float written, read;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // NaN has to be caught on purpose, as it compares false with both bounds; it reads as 0. The
    // value 1e-30 shows that tiny volumes are kept and not rounded down to silence.
    const Case cases[] = {{-0.5f, 0},      {-0.0f, 0}, {0, 0},
                          {0.3f, 0.3f},    {1, 1},     {1.7f, 1},
                          {inf, 1},        {-inf, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e-30f, 1e-30f}};
    AudioSource source;
    for (const Case& c : cases) {
        source.SetVolume(c.written);
        EXPECT_EQ(source.Volume(), c.read) << "written " << c.written;
        // EXPECT_EQ takes -0.0 and 0 as equal, so only the sign bit shows that a written -0.0
        // comes back as plain zero.
        EXPECT_FALSE(std::signbit(source.Volume())) << "written " << c.written;
    }
}

TEST_F(AudioSourceTest, ClipThatDoesNotLoopStopsAtItsEndAtThePitchsPace) {
    struct Case {
        float pitch;
        int framesToEnd;
    };
    // A frame moves playback on by 0.125 s times the pitch, so a clip of 0.5 s needs 0.5 / 0.125 =
    // 4 frames at pitch 1, 8 at 0.5 and 2 at 2.
    for (const Case c : {Case{1, 4}, Case{0.5f, 8}, Case{2, 2}}) {
        heard.clear();
        auto& s = Source("Jukebox", Clip("Boing", 0.5f));
        s.pitch = c.pitch;
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        Step(c.framesToEnd - 1);
        EXPECT_TRUE(s.IsPlaying()) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(s.PlaybackTime(), (c.framesToEnd - 1) * kStep * c.pitch);
        Step();
        EXPECT_FALSE(s.IsPlaying()) << "pitch " << c.pitch;
        EXPECT_EQ(s.PlaybackTime(), 0.0f);
        const auto frame = std::to_string(engine().FrameCount());
        // Play was called before the first of the counted frames, so the start carries the number
        // of the end less framesToEnd. An end reached by itself is told as "ended", not "stopped".
        EXPECT_EQ(heard, (std::vector<std::string>{
                             "Jukebox Boing started@" + std::to_string(engine().FrameCount() - c.framesToEnd),
                             "Jukebox Boing ended@" + frame}));
        engine().Destroy(s.gameObject());
        Step();
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndPlaysOnWithRealTimeWhilePaused) {
    auto& s = Source("Music", Clip("MainTheme", 0.5f));
    s.loop = true;
    s.Play();
    // Five steps make 0.625 s, which is 0.125 s into the second round.
    Step(5);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.PlaybackTime(), 0.125f);
    engine().SetTimeScale(0);
    // With the time scale at 0 the frame's 1.25 s still count in full for the source. They carry
    // it over the end of the clip twice, so the wrap has to take off more than one length.
    Frames(1, 1.25f);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.PlaybackTime(), 0.375f, 1e-5f) << "1.375 s into a 0.5 s loop";
    // Wrapping tells the listener nothing; the start remains the only event.
    EXPECT_EQ(heard, (std::vector<std::string>{"Music MainTheme started@0"}));
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningAlsoWhilePlaying) {
    auto& s = Source("Boss", Clip("BossTheme", 1.0f));
    s.Play();
    Step(3);
    // A restart is heard as a second start, with no stop or end for the playback it cuts off.
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.PlaybackTime(), 0.0f);
    // The clip lasts 8 steps. Counted from the restart at frame 3 it ends at frame 11; without the
    // reset it would have ended at frame 8, within these seven steps.
    Step(7);
    EXPECT_TRUE(s.IsPlaying()) << "the full length counts again from the restart";
    Step();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(heard, (std::vector<std::string>{"Boss BossTheme started@0", "Boss BossTheme started@3",
                                               "Boss BossTheme ended@11"}));
}

// One way to silence a source. A plain function pointer is enough, as the lambdas below capture
// nothing.
struct StopWay {
    const char* name;
    void (*apply)(Engine&, AudioSource&);
};

class AudioSourceStops : public AudioSourceTest, public testing::WithParamInterface<StopWay> {};

TEST_P(AudioSourceStops, AndTheListenerHearsItOnce) {
    // Ten seconds are far more than the steps taken here, so the clip can not end by itself and
    // hide a missing stop.
    auto& s = Source("Speaker", Clip("Dash", 10.0f));
    // Two of the ways destroy the source, after which s must not be used. The Ref gives null then,
    // and the checks on the source are passed over.
    Ref<AudioSource> ref(s);
    s.Play();
    Step();
    GetParam().apply(engine(), s);
    Step(2);
    if (auto* alive = ref.get()) {
        EXPECT_FALSE(alive->IsPlaying());
        alive->Stop();  // stopping a silent source is heard as nothing
    }
    // The start and one stop. The frame number after "stopped@" is left open, since the ways need
    // not take effect at the same moment.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.back().rfind("Speaker Dash stopped@", 0), 0u) << heard.back();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioSourceStops,
    testing::Values(StopWay{"Stop", [](Engine&, AudioSource& s) { s.Stop(); }},
                    StopWay{"SwitchedOff", [](Engine&, AudioSource& s) { s.SetEnabled(false); }},
                    StopWay{"Deactivated", [](Engine&, AudioSource& s) { s.gameObject().SetActive(false); }},
                    StopWay{"ObjectDestroyed", [](Engine& e, AudioSource& s) { e.Destroy(s.gameObject()); }},
                    StopWay{"SourceDestroyed", [](Engine& e, AudioSource& s) { e.Destroy(s); }}),
    [](const testing::TestParamInfo<StopWay>& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, SceneLoadStopsThePlayingSourcesItRemoves) {
    engine().RegisterScene(1, [](Engine& e) {
        auto& s = e.CreateObject("Ambience").AddComponent<AudioSource>();
        s.clip = Clip("Wind", 5.0f);
        // Set after AddComponent and still in time, because creation handlers run once the scene's
        // function has returned. Outside a scene load it would come too late, as the source "Late"
        // in the next test shows.
        s.playOnAwake = true;
        e.CreateObject("Silent").AddComponent<AudioSource>().clip = Clip("Unused", 5.0f);
    });
    engine().RegisterScene(2, [](Engine&) {});
    engine().LoadSceneNow(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Ambience Wind started@0"})) << "play-at-start plays at creation";
    Step();
    // LoadScene only asks for the change, which happens within the next frame; hence the stop at
    // frame 2. LoadSceneNow acted at once, at frame 0. "Silent" never played and so is not heard
    // when removed.
    engine().LoadScene(2);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Ambience Wind started@0", "Ambience Wind stopped@2"}));
}

TEST_F(AudioSourceTest, PlaysNothingWithoutAClipOrWhileSwitchedOff) {
    auto& noClip = Source("Empty", nullptr);
    noClip.Play();
    EXPECT_FALSE(noClip.IsPlaying());

    auto& off = Source("Off", Clip("Menu", 1.0f));
    off.SetEnabled(false);
    off.Play();
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_TRUE(engine().GetLog().Contains(Log::Level::Warning, "Can not play a disabled audio source on 'Off'"));

    auto& late = Source("Late", Clip("Menu", 1.0f));
    late.playOnAwake = true;  // set after its creation handler ran: no effect
    Step();
    EXPECT_FALSE(late.IsPlaying());
    EXPECT_TRUE(heard.empty());
}

struct SoundProbe : Behaviour {
    void MakeNoise() {
        auto& s = engine().CreateObject("Noise").AddComponent<AudioSource>();
        s.clip = Clip("Boing", 1.0f);
        s.Play();
    }
    static void Describe(TypeBuilder<SoundProbe>& t) { t.Entry("MakeNoise", &SoundProbe::MakeNoise); }
};

// Counts its turns. A system added in the middle of a pass could make a later one be passed over
// or called twice, and the count would show it.
struct LateSystem : EngineSystem {
    explicit LateSystem(Engine&) {}
    int Order() const override { return 1000; }
    void Advance(float, float) override { ++advanced; }
    int advanced = 0;
};

struct EarlySystem : EngineSystem {
    explicit EarlySystem(Engine&) {}
    int Order() const override { return 5; }
};

// The audio system comes into being while the animations advance, with systems after them.
TEST(AudioSourceInAnimationEvent, FirstSourceMadeByAnEventPlaysAndEverySystemAdvancesOnce) {
    // Not the fixture's engine: the SetUp above asks for the AudioSystem, which must not exist
    // before the event fires.
    Engine engine;
    engine.System<TypeRegistry>().Register<SoundProbe>("SoundProbe");
    engine.System<EarlySystem>();
    auto& late = engine.System<LateSystem>();
    GameObject& go = engine.CreateObject("Cue");
    go.AddComponent<SoundProbe>();
    go.AddComponent<Animator>().SetController(
        std::make_shared<AnimatorController>(AnimatorControllerReader::Read(nlohmann::json::parse(
            R"({"states": [{"name": "Go", "length": 1, "events": [{"time": 0, "function": "MakeNoise"}]}]})"))));
    engine.RunFrames(3, kStep);
    auto* noise = engine.FindObjectOfType<AudioSource>();
    ASSERT_NE(noise, nullptr);
    EXPECT_TRUE(noise->IsPlaying());
    // The event at time 0 fires in the first frame and the new source still advances in it, which
    // gives 0.375 s and not 0.25 s.
    EXPECT_FLOAT_EQ(noise->PlaybackTime(), 3 * kStep) << "it plays on from the frame it was made in";
    EXPECT_EQ(late.advanced, 3);
}

}  // namespace
