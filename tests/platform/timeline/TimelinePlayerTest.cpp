/*
 * Plays short timelines frame by frame and checks when their signals arrive. The fixture's
 * constructor registers the types and reads three timelines, and Build then makes a scene whose
 * director carries the player. Signals reach Stage, which appends them to the list behind Calls(),
 * while the TimelineSystem listener appends starts, pauses, resumes, stops and ends to events.
 * Both lists carry frame numbers, so an expected value depends on the frames the test has already
 * run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/EngineFixture.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/scene/SceneAssets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneError.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/timeline/TimelineSystem.h"

using namespace engine;
using nlohmann::json;

namespace {

// One list shared by the Stage objects for the whole process. It outlives a test, so the fixture's
// constructor has to clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Notes each signal it receives with the frame and the player's time.
struct Stage : Behaviour {
    // Filled by the scene for the director's Stage and left empty on the boss, which is why
    // PauseIt and StopIt test it before use.
    Ref<TimelinePlayer> player;
    void Note(const std::string& what) {
        Calls().push_back(gameObject().name + "." + what + "@" + std::to_string(Time::FrameCount()));
    }
    void Say(std::string words) { Note("Say(" + words + ")"); }
    void Cue() { Note("Cue"); }
    void PauseIt() {
        Note("PauseIt");
        if (player) player->Pause();
    }
    void StopIt() {
        Note("StopIt");
        if (player) player->Stop();
    }
    // The strings here are what the JSON refers to: "player" as a field key in Build, the others
    // as "function" in the signals. Renaming one means changing both places.
    static void Describe(TypeBuilder<Stage>& t) {
        t.Field("player", &Stage::player);
        t.Entry("Say", &Stage::Say)
            .Entry("Cue", &Stage::Cue)
            .Entry("PauseIt", &Stage::PauseIt)
            .Entry("StopIt", &Stage::StopIt);
    }
};

class TimelinePlayerTest : public testing_support::EngineFixture {
protected:
    // Registration comes first because reading the assets needs the registry's asset kinds, and
    // Build's scene names Stage by its registered name.
    TimelinePlayerTest() {
        Calls().clear();
        RegisterEngineTypes(types());
        types().Register<Stage>("Stage");
        engine().System<TimelineSystem>().SetListener([this](const TimelinePlayer& p, TimelineSystem::Event e) {
            events.push_back(p.gameObject().name + " " + TimelineSystem::EventName(e) + "@" +
                             std::to_string(engine().FrameCount()));
        });
        // Intro lists its 0.25 s signal before the one at 0 to show that time, not list order,
        // decides. A signal with a track goes to the object bound to that track in Build; one
        // without goes to the director itself.
        assets = std::make_shared<const SceneAssets>(SceneAssets::Read(json::parse(R"({"timelines": [
            {"name": "Intro", "length": 0.5, "signals": [
                {"time": 0.25, "track": "Boss", "function": "Cue"},
                {"time": 0, "function": "Say", "argument": "hello"},
                {"time": 0.5, "function": "Say", "argument": "bye"}]},
            {"name": "Pausing", "length": 1, "signals": [
                {"time": 0.1, "function": "PauseIt"}, {"time": 0.2, "function": "Say", "argument": "after"}]},
            {"name": "Stopping", "length": 1, "signals": [
                {"time": 0.1, "function": "StopIt"}, {"time": 0.1, "function": "Say", "argument": "never"}]}
        ]})"),
                                                                       "assets.json", types().AssetKinds()));
    }
    TypeRegistry& types() { return engine().System<TypeRegistry>(); }
    // The extra text is pasted right after the bindings inside the player's fields, so it has to
    // start with a comma. The returned reference is good until the director or its player is
    // destroyed.
    TimelinePlayer& Build(const std::string& timeline, const std::string& extra = "") {
        SceneBuilder::BuildNow(engine(),
                               json::parse(R"({"objects": [
            {"id": "boss", "name": "boss", "components": [{"type": "Stage"}]},
            {"id": "director", "name": "director", "components": [
                {"type": "TimelinePlayer", "id": "player", "fields": {"timeline": ")" +
                                           timeline + R"(",
                 "bindings": [{"track": "Boss", "object": {"object": "boss"}}])" +
                                           extra + R"(}},
                {"type": "Stage", "fields": {"player": {"component": "player"}}}]}
        ]})"),
                               "stage.scene.json", assets);
        return *engine().FindObjectByName("director")->GetComponent<TimelinePlayer>();
    }

    std::shared_ptr<const SceneAssets> assets;
    std::vector<std::string> events;
};

TEST_F(TimelinePlayerTest, SignalsFireOnceInTheFrameThePlayheadPassesThemOnTheirTrackAndItEndsByItself) {
    TimelinePlayer& player = Build("Intro");
    // A frame before Play shows that the player does not start on its own.
    Frames(1);
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    Frames(40);  // 1/60 s frames: 0.25 s is passed in frame 16, 0.5 s in frame 31
    // Play comes after frame 1, so frame 2 is the first step and also delivers the signal at time
    // 0. 0.25 s is 15 steps, hence frame 16; 0.5 s is 30 steps, hence frame 31.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"director.Say(hello)@2", "boss.Cue@16", "director.Say(bye)@31"}));
    EXPECT_EQ(events, (std::vector<std::string>{"director started@1", "director ended@31"}));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.Time(), 0.5f);
}

TEST_F(TimelinePlayerTest, PlayOnAPlayingPlayerGoesOnWherePausedResumesAndStoppedRestarts) {
    TimelinePlayer& player = Build("Intro");
    player.Play();
    Frames(10);
    player.Play();
    Frames(10);
    EXPECT_EQ(Calls().size(), 2u);  // hello, and the cue at 0.25 s: no restart
    player.Pause();
    Frames(30);
    EXPECT_EQ(Calls().size(), 2u);
    player.Play();
    Frames(20);
    // The pause came after 20 steps, 10 short of the 30 that make 0.5 s. Resumed at frame 50, the
    // timeline therefore ends in frame 60, and the 30 paused frames count for nothing.
    EXPECT_EQ(Calls().back(), "director.Say(bye)@60");
    player.Play();  // ended: from the beginning
    Frames(1);
    EXPECT_EQ(Calls().back(), "director.Say(hello)@71");
    // The first Play and the one after the end count as starts; the Play while running and the
    // resume do not.
    EXPECT_EQ(player.StartCount(), 2);
    EXPECT_EQ(events[1], "director paused@20");
    EXPECT_EQ(events[2], "director resumed@50");
}

TEST_F(TimelinePlayerTest, ASignalThatPausesOrStopsThePlayerEndsThatStep) {
    TimelinePlayer& pausing = Build("Pausing");
    pausing.Play();
    Frames(30);
    // 0.1 s is 6 frames. The signal at 0.2 s stays undelivered because the playhead stands still
    // from then on.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"director.PauseIt@6"}));
    EXPECT_EQ(pausing.GetState(), TimelinePlayer::State::Paused);
    // The second Build reuses the names boss and director, so the first pair has to be gone before
    // director is looked up by name again.
    engine().Destroy(pausing.gameObject());
    engine().Destroy(*engine().FindObjectByName("boss"));
    Frames(1);
    Calls().clear();
    TimelinePlayer& stopping = Build("Stopping");
    stopping.Play();
    Frames(30);
    // Play at frame 31 plus 6 steps gives 37. The Say has the same time as StopIt, so its absence
    // shows that stopping cuts off signals already due in that step.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"director.StopIt@37"}));
    EXPECT_EQ(stopping.GetState(), TimelinePlayer::State::Stopped);
}

TEST_F(TimelinePlayerTest, TimeScaleZeroHoldsItAndDestroyingThePlayerEndsItsTimeline) {
    TimelinePlayer& player = Build("Intro");
    player.Play();
    Frames(1);
    engine().SetTimeScale(0);
    Frames(100);
    // Frames are still counted at time scale 0, but the playhead gets no time, so the cue at 0.25
    // s does not come in 100 frames.
    EXPECT_EQ(Calls().size(), 1u);
    engine().SetTimeScale(1);
    engine().Destroy(player);  // the behaviour only: its object stays
    Frames(60);
    EXPECT_EQ(Calls().size(), 1u);
    // Frames 1 and 2 to 101 have run by the time Destroy is called, and the stop is reported in
    // the next one, 102. The 60 frames that follow would have been enough to reach both remaining
    // signals.
    EXPECT_EQ(events.back(), "director stopped@102");
    EXPECT_NE(engine().FindObjectByName("director"), nullptr);
}

TEST_F(TimelinePlayerTest, ATimelineWithBadSignalsIsRefusedNamingTheSignal) {
    // Each text breaks one rule, and the field path has to point at the signal by its index and at
    // the key in it.
    struct Case {
        const char* text;
        const char* field;
        const char* message;
    } cases[] = {
        {R"({"name": "T", "length": 1, "signals": [{"time": 2, "function": "F"}]})", "signals[0].time",
         "a signal's time lies within 0..length"},
        {R"({"name": "T", "length": 1, "signals": [{"time": 0.5}]})", "signals[0].function",
         "a signal names the entry point it calls"},
        {R"({"name": "T", "signals": [{"function": "F", "argument": [1]}]})", "signals[0].argument",
         "expected null, true, false, a number or a string"},
        {R"({"name": "T", "signals": [{"function": "F", "when": 1}]})", "signals[0].when", "no such key"},
    };
    for (const Case& c : cases) {
        try {
            SceneAssets::Read(json::parse(std::string(R"({"timelines": [)") + c.text + "]}"), "assets.json",
                              types().AssetKinds());
            // Reached only if the read did not throw, which would mean that the bad timeline was
            // accepted.
            ADD_FAILURE() << c.text;
        } catch (const SceneError& e) {
            EXPECT_EQ(e.ObjectLabel(), "timeline \"T\"") << c.text;
            EXPECT_EQ(e.Field(), c.field) << c.text;
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

}  // namespace
