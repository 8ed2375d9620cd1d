/*
 * Checks how sequences await one another, fail, stop and reuse memory. One behaviour supplies the
 * sequences, and each step adds a mark with the frame number, so a test can compare both order and
 * timing. A sequence runs its first step inside StartSequence, before any frame has passed, and
 * the later steps run as the test advances frames. Stopping goes through the handle that
 * StartSequence returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/AllocationCounter.h"
#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

struct Composer : Behaviour {
    std::vector<std::string> marks;  // "what@frame"
    bool gate = false;
    SequenceHandle stopWhenReached;

    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    // The name is taken by value because the body reads it again after suspending, when a caller's
    // temporary may be gone. With n = 0 nothing suspends, and both marks fall in the same step.
    Sequence Frames(std::string name, int n) {
        Mark(name + " begins");
        for (int i = 0; i < n; ++i) co_await NextFrame();
        Mark(name + " ends");
    }
    Sequence Parent(int childFrames) {
        Mark("parent");
        co_await Frames("child", childFrames);
        Mark("parent goes on");
        co_await Frames("second child", 1);
        Mark("parent ends");
    }
    Sequence Deep() {
        co_await Parent(2);
        Mark("grandparent ends");
    }
    Sequence Gated() {
        // The condition reads the member each time it is checked, so a test can open the gate
        // between frames.
        co_await WaitUntil([this] { return gate; });
        Mark("gate open");
    }
    Sequence Failing() {
        // Waiting first makes the exception arise in a resumed step, after the parent has itself
        // been suspended, and not during the start call.
        co_await NextFrame();
        throw std::runtime_error("the child broke");
    }
    Sequence Catching() {
        try {
            co_await Failing();
        } catch (const std::runtime_error& e) {
            Mark(e.what());
        }
    }
    Sequence Forever(std::string name) {
        for (;;) {
            Mark(name);
            co_await NextFrame();
        }
    }
    Sequence StopsItself() {
        Mark("once");
        // The first step runs before StartSequence has returned a handle, so this wait gives the
        // test time to store it in stopWhenReached.
        co_await NextFrame();
        Mark("twice");
        // Stopping from inside does not cut the running step short: it goes on to the next
        // co_await and is not resumed from there.
        stopWhenReached.Stop();
        co_await NextFrame();
        Mark("never");
    }
    // Leaves no marks, since building their strings would allocate and spoil the allocation count.
    // The time is taken off after each resume, so 0.01 s is used up by one frame of about 1/60 s.
    Sequence Countdown(float seconds) {
        for (float left = seconds; left > 0; left -= Time::DeltaTime()) co_await NextFrame();
    }
};

class SequenceComposition : public testing_support::EngineFixture {
protected:
    Composer& c = Object().AddComponent<Composer>();
    using Marks = std::vector<std::string>;
};

TEST_F(SequenceComposition, AnAwaitedChildRunsAtOnceAndItsParentGoesOnInTheFrameItEnds) {
    c.StartSequence(c.Parent(2));
    Frames(4);
    // The child waits two frames and ends in frame 2, where the parent goes on and starts the
    // second child at once; that one waits a single frame, so everything ends in frame 3.
    EXPECT_EQ(c.marks, (Marks{"parent@0", "child begins@0", "child ends@2", "parent goes on@2", "second child begins@2",
                              "second child ends@3", "parent ends@3"}));
    // Finished children must not linger as running sequences of their own.
    EXPECT_EQ(engine().RunningSequenceCount(), 0u);
}

TEST_F(SequenceComposition, AChildThatEndsInItsFirstStepDoesNotCostTheParentAFrame) {
    c.StartSequence(c.Parent(0));
    // Compared before any frame has run, so all five marks come from the start call alone.
    EXPECT_EQ(c.marks,
              (Marks{"parent@0", "child begins@0", "child ends@0", "parent goes on@0", "second child begins@0"}));
}

TEST_F(SequenceComposition, ChildrenNestAndEndingsClimbThroughEveryParentInOneFrame) {
    c.StartSequence(c.Deep());
    Frames(3);
    EXPECT_EQ(c.marks.back(), "grandparent ends@3");
}

TEST_F(SequenceComposition, WaitUntilGoesOnAtOnceWhenItHoldsOrInTheFirstFrameItDoes) {
    c.gate = true;
    c.StartSequence(c.Gated());
    EXPECT_EQ(c.marks, (Marks{"gate open@0"}));
    c.marks.clear();
    c.gate = false;
    c.StartSequence(c.Gated());
    Frames(5);
    EXPECT_TRUE(c.marks.empty());
    c.gate = true;
    Frames(1);
    // Five frames passed with the gate shut, so the sixth is the first in which the condition
    // holds.
    EXPECT_EQ(c.marks, (Marks{"gate open@6"}));
}

TEST_F(SequenceComposition, AFailingChildThrowsOutOfTheAwaitIntoItsParent) {
    c.StartSequence(c.Catching());
    Frames(2);
    EXPECT_EQ(c.marks, (Marks{"the child broke@1"}));
    EXPECT_FALSE(engine().GetLog().Contains("broke"));
}

TEST_F(SequenceComposition, AHandleStopsItsSequenceAndItsChildrenFromOutside) {
    SequenceHandle forever = c.StartSequence(c.Forever("a"));
    SequenceHandle other = c.StartSequence(c.Forever("b"));
    Frames(2);
    EXPECT_TRUE(forever.IsRunning());
    forever.Stop();
    EXPECT_FALSE(forever.IsRunning());
    forever.Stop();  // again: nothing
    Frames(2);
    // Sequence a is stopped after frame 2 and leaves no further mark, while b, started after it,
    // keeps its place and runs on to frame 4.
    EXPECT_EQ(c.marks, (Marks{"a@0", "b@0", "a@1", "b@1", "a@2", "b@2", "b@3", "b@4"}));
    EXPECT_TRUE(other.IsRunning());

    SequenceHandle parent = c.StartSequence(c.Parent(100));
    Frames(1);
    parent.Stop();
    Frames(200);
    // Four frames had passed before the parent started; one more and then 200 make 205.
    EXPECT_EQ(c.marks.back(), "b@205");  // the child ended with its parent
    EXPECT_FALSE(SequenceHandle().IsRunning());
}

TEST_F(SequenceComposition, ASequenceThatStopsItselfEndsWhenItsStepReturns) {
    SequenceHandle self = c.StartSequence(c.StopsItself());
    c.stopWhenReached = self;
    Frames(3);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(c.marks, (Marks{"once@0", "twice@1"}));
}

TEST_F(SequenceComposition, WaitingAndStartingSequencesEveryFrameAllocateNothingOnceWarm) {
    // These hundred and the gated one, whose gate stays shut, are still waiting at the end, which
    // makes the 101 checked below.
    for (int i = 0; i < 100; ++i) c.StartSequence(c.Countdown(1000));
    c.StartSequence(c.Gated());
    c.StartSequence(c.Countdown(0.01f));  // warms the pool for the short ones
    Frames(10);
    const long allocations = testing_support::AllocationCounter::During([&] {
        for (int i = 0; i < 50; ++i) {
            c.StartSequence(c.Countdown(0.01f));
            // Each short countdown ends within this frame, so its memory is free again before the
            // next one starts.
            Frames(1);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(engine().RunningSequenceCount(), 101u);
}

}  // namespace
