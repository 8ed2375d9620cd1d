/*
 * Checks where queued input falls within a frame and in what order it is delivered. Callbacks
 * given to QueueInput run during a later Frames call, and the pads note their own callbacks in a
 * journal that the tests compare. The journal is shared by the whole file, so the fixture's
 * constructor empties it for each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

struct Pad : Behaviour {
    bool startedAtPoke = false;
    void Start() override { journal.push_back(gameObject().name + ".Start"); }
    void FixedUpdate() override { journal.push_back(gameObject().name + ".FixedUpdate"); }
    void Update() override { journal.push_back(gameObject().name + ".Update"); }
    void Poke() {
        // Sampled during the poke itself, because by the end of the frame Start has run anyway and
        // the flag could no longer show input that came too early.
        startedAtPoke = HasStarted();
        journal.push_back(gameObject().name + ".Poke");
    }
};

class InputDelivery : public testing_support::EngineFixture {
protected:
    InputDelivery() {
        journal.clear();
        engine().RegisterScene(4, [](Engine& e) { e.CreateObject("pad").AddComponent<Pad>(); });
    }
    // Touches a pad of the running scene, looked up when the input is delivered.
    void Poke() {
        // The pad is looked up inside the callback because a scene load between queuing and
        // delivery replaces it, and a pointer taken earlier would dangle.
        engine().QueueInput([this] {
            if (Pad* pad = engine().FindObjectOfType<Pad>()) pad->Poke();
        });
    }
};

TEST_F(InputDelivery, InputOnTheFirstFrameOfALoadedSceneReachesStartedBehavioursBeforeAnyStep) {
    engine().LoadScene(4);
    Frames(1);  // the load takes effect at the end of this frame
    // The pad already exists here but has not started, so Start must still come in the next frame,
    // ahead of the poke.
    ASSERT_TRUE(journal.empty());
    Poke();
    Frames(1, 0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"pad.Start", "pad.Poke", "pad.FixedUpdate", "pad.Update"}));
    EXPECT_TRUE(engine().FindObjectOfType<Pad>()->startedAtPoke);

    // The same after a reload: the fresh pad starts before the input reaches it.
    journal.clear();
    engine().LoadScene(4);
    Frames(1, 0.02f);
    // Drops what the old pad wrote during the frame that reloaded the scene, so that entry 0
    // belongs to the fresh pad.
    journal.clear();
    Poke();
    Frames(1, 0.02f);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "pad.Start");
    EXPECT_EQ(journal[1], "pad.Poke");
}

TEST_F(InputDelivery, InputComesInTheOrderItWasQueuedAndInputQueuedDuringAFrameWaitsForTheNext) {
    engine().LoadSceneNow(4);
    std::vector<int> order;
    engine().QueueInput([&] {
        order.push_back(1);
        // Runs only in the second Frames call, after the outer callback has returned; its
        // reference is to the test's own vector, which is still alive.
        engine().QueueInput([&] { order.push_back(3); });
    });
    engine().QueueInput([&] { order.push_back(2); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    Frames(3);
    EXPECT_EQ(order.size(), 3u) << "input is delivered once";
}

TEST_F(InputDelivery, AFailingInputIsReportedAndTheRestIsStillDelivered) {
    bool later = false;
    engine().QueueInput([] { throw std::runtime_error("bad touch"); });
    engine().QueueInput([&] { later = true; });
    Frames(1);
    EXPECT_TRUE(later);
    ASSERT_EQ(engine().GetLog().Lines().size(), 1u);
    EXPECT_EQ(engine().GetLog().Lines()[0].text, "Exception in input: bad touch");
    EXPECT_EQ(engine().GetLog().Lines()[0].level, Log::Level::Error);
}

}  // namespace
