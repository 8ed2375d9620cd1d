/*
 * Checks the basic waits of a sequence: scaled and real seconds, the next frame, and an operation
 * that is completed from outside. The runner notes the frame number at its steps, and the tests
 * compare those numbers after advancing a known count of frames. Frames advanced without a given
 * length last 1/60 s, which the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

struct Runner : Behaviour {
    std::vector<unsigned long> marks;  // frame numbers at which steps ran

    // Marks once before the wait and once after it, so a single mark means that it is still
    // waiting.
    Sequence Waits(float seconds, bool realtime) {
        marks.push_back(Time::FrameCount());
        if (realtime)
            co_await WaitForSecondsRealtime(seconds);
        else
            co_await WaitForSeconds(seconds);
        marks.push_back(Time::FrameCount());
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Marked before the wait, so n = 3 gives frames 0, 1 and 2, and the last resume in
            // frame 3 only ends the loop.
            marks.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    }
    // The operation is passed by value, yet completing the test's own object ends this wait:
    // copies share one state.
    Sequence Until(AsyncOperation op) {
        co_await WaitUntilDone(op);
        marks.push_back(Time::FrameCount());
    }
};

class Sequences : public testing_support::EngineFixture {
protected:
    Runner& runner = Object().AddComponent<Runner>();
};

TEST_F(Sequences, FirstStepRunsInsideTheStartCall) {
    testing_support::EngineFixture::Frames(1);
    runner.StartSequence(runner.Waits(1.0f, false));
    EXPECT_EQ(runner.marks, (std::vector<unsigned long>{1}));
}

TEST_F(Sequences, ScaledWaitEndsOnTheFirstFrameWhenTheTimeHasPassed) {
    testing_support::EngineFixture::Frames(1);
    runner.StartSequence(runner.Waits(1.0f, false));
    // Started in frame 1, the wait has only 59/60 s behind it after these frames; the next one
    // fills the second, in frame 61.
    testing_support::EngineFixture::Frames(59);
    EXPECT_EQ(runner.marks.size(), 1u);
    testing_support::EngineFixture::Frames(1);
    EXPECT_EQ(runner.marks, (std::vector<unsigned long>{1, 61}));
}

TEST_F(Sequences, WaitOfZeroOrLessResumesOnTheNextFrame) {
    // Neither value lets the sequence run straight on: it still suspends once.
    for (float s : {0.0f, -2.0f}) {
        runner.marks.clear();
        // Read anew in each round, because the round before has moved the count on by a frame.
        const unsigned long now = engine().FrameCount();
        runner.StartSequence(runner.Waits(s, false));
        testing_support::EngineFixture::Frames(1);
        EXPECT_EQ(runner.marks, (std::vector<unsigned long>{now, now + 1})) << s;
    }
}

TEST_F(Sequences, ScaledWaitStandsStillAtTimeScaleZeroAndRealWaitGoesOn) {
    runner.StartSequence(runner.Waits(0.5f, false));
    auto& other = Object().AddComponent<Runner>();
    other.StartSequence(other.Waits(0.5f, true));
    // Set after both waits have begun. The real wait still ends in frame 30, since 0.5 s is 30
    // frames, while the scaled one gains nothing in 120.
    engine().SetTimeScale(0);
    testing_support::EngineFixture::Frames(120);
    EXPECT_EQ(runner.marks.size(), 1u);
    EXPECT_EQ(other.marks.size(), 2u);
    EXPECT_EQ(other.marks[1], 30u);
    engine().SetTimeScale(1);
    // Thirty frames are the whole 0.5 s, so none of the stopped time was counted.
    testing_support::EngineFixture::Frames(30);
    EXPECT_EQ(runner.marks.size(), 2u);
}

TEST_F(Sequences, NextFrameResumesOncePerFrame) {
    runner.StartSequence(runner.Frames(3));
    testing_support::EngineFixture::Frames(5);
    EXPECT_EQ(runner.marks, (std::vector<unsigned long>{0, 1, 2}));
}

TEST_F(Sequences, WaitsForAnOperation) {
    AsyncOperation op;
    runner.StartSequence(runner.Until(op));
    testing_support::EngineFixture::Frames(3);
    EXPECT_TRUE(runner.marks.empty());
    // Completing does not resume the sequence on the spot: it goes on in the next frame, number 4.
    op.Complete();
    testing_support::EngineFixture::Frames(1);
    EXPECT_EQ(runner.marks, (std::vector<unsigned long>{4}));
}

TEST_F(Sequences, ASequenceEndsWithItsOwner) {
    runner.StartSequence(runner.Frames(100));
    testing_support::EngineFixture::Frames(2);
    // From here on runner refers to a destroyed component, so the test cannot look at its marks
    // and ends without a comparison.
    engine().Destroy(runner.gameObject());
    testing_support::EngineFixture::Frames(3);  // resuming a dead owner's sequence would crash under ASan
    SUCCEED();
}

}  // namespace
