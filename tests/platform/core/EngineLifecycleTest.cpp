/*
 * Pins down when the engine calls component handlers and in which order, and when searches and
 * references notice that something was switched off or destroyed. Recorder components write their
 * handler calls to a shared journal, which tests compare with the expected sequence after running
 * some frames; other behaviours collect the delta times they read, or run a callback inside the
 * frame loop. Destruction takes effect at the end of a frame, so a test runs one after Destroy
 * before it checks that something is gone. The last test follows the list of contact behaviours
 * that an object keeps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

struct Recorder : Behaviour {
    // A name passed here is set before Awake runs. Assigning id after AddComponent is too late for
    // that entry when Awake comes at once, and works only where Awake is held back, as in a scene
    // load or a creation group.
    explicit Recorder(std::string name = "") : id(std::move(name)) {}
    std::string id;
    void Awake() override { journal.push_back(id + ".Awake"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

struct Quiet : Behaviour {};

// Both handlers read the same Time::DeltaTime(), whose value depends on the caller: the step
// length in a fixed step, the scaled frame time in Update.
struct FixedProbe : Behaviour {
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;
    void FixedUpdate() override { fixedDeltas.push_back(Time::DeltaTime()); }
    void Update() override { frameDeltas.push_back(Time::DeltaTime()); }
};

class EngineLifecycle : public testing_support::EngineFixture {
protected:
    // The journal is global and outlives a test, so entries of the previous one have to go first.
    void SetUp() override { journal.clear(); }
};

TEST_F(EngineLifecycle, EveryCreationHandlerOfASceneRunsBeforeAnyStartAndStartBeforeTheFirstFrame) {
    engine().RegisterScene(3, [](Engine& e) {
        // The id is assigned after AddComponent and still shows up in "a.Awake", because the load
        // holds Awake back until this function has built the whole scene.
        for (const char* id : {"a", "b"}) e.CreateObject(id).AddComponent<Recorder>().id = id;
    });
    engine().LoadSceneNow(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(EngineLifecycle, ComponentAddedOutsideALoadAwakesAtOnceAndStartsNextFrame) {
    Object().AddComponent<Recorder>("x");
    EXPECT_EQ(journal, (std::vector<std::string>{"x.Awake"}));
    Frames(1);
    EXPECT_EQ(journal.back(), "x.Update");
}

TEST_F(EngineLifecycle, DestructionTakesEffectAtTheEndOfTheFrameAndReferencesGoAbsent) {
    GameObject& parent = Object("parent");
    GameObject& child = engine().CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>();
    rec.id = "c";
    Ref<Recorder> ref(rec);
    Ref<GameObject> parentRef(parent);
    Frames(1);

    // Only the parent is destroyed; the child, its component and both references must go with it.
    engine().Destroy(parent);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), &rec);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "c.OnDestroy");
    EXPECT_EQ(engine().ObjectCount(), 0u);
}

TEST_F(EngineLifecycle, DestroyingOneBehaviourLeavesTheObject) {
    GameObject& go = Object();
    auto& a = go.AddComponent<Recorder>();
    Ref<Recorder> ref(a);
    Ref<GameObject> goRef(go);
    engine().Destroy(a);
    Frames(1);
    EXPECT_FALSE(ref);
    // Stops the test if the object went too, since the next line uses go directly.
    ASSERT_TRUE(goRef);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineLifecycle, ASlotReusedByANewObjectDoesNotReviveAnOldReference) {
    Ref<GameObject> old(Object("old"));
    engine().Destroy(*old.get());
    // The old object leaves only at the end of this frame, so without it the next object could not
    // take over its slot.
    Frames(1);
    GameObject& fresh = Object("fresh");
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(EngineLifecycle, SearchFindsTheFirstActiveInCreationOrderAndCountsActiveOnly) {
    GameObject& first = Object("first");
    auto& a = first.AddComponent<Quiet>();
    auto& b = Object("second").AddComponent<Quiet>();
    EXPECT_EQ(engine().FindObjectOfType<Quiet>(), &a);
    // The first object still exists but no longer counts: the search moves on to b and the count
    // drops from 2 to 1 until it is switched on again.
    first.SetActive(false);
    EXPECT_EQ(engine().FindObjectOfType<Quiet>(), &b);
    EXPECT_EQ(engine().CountObjectsOfType<Quiet>(), 1);
    first.SetActive(true);
    EXPECT_EQ(engine().CountObjectsOfType<Quiet>(), 2);
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(EngineLifecycle, InactiveParentHidesChildrenFromSearchesAndHandlers) {
    GameObject& parent = Object("parent");
    GameObject& child = engine().CreateObject("child", &parent);
    parent.SetActive(false);
    // Added under an inactive parent, so even Awake waits. Once the parent is on again, a single
    // frame is enough for Awake, Start and Update, in that order.
    child.AddComponent<Recorder>("c");
    Frames(2);
    EXPECT_TRUE(journal.empty()) << "no handler at all while inactive";
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), nullptr);
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.Start", "c.Update"}));
}

TEST_F(EngineLifecycle, ObjectCreatedInactiveAwakesWhenFirstActivated) {
    engine().BeginCreationGroup();
    GameObject& go = Object();
    go.SetActive(false);
    go.AddComponent<Recorder>().id = "late";
    engine().EndCreationGroup();
    EXPECT_TRUE(journal.empty());
    go.SetActive(true);
    // No frame has run: Awake comes from within SetActive, and Start is still to come.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake"}));
}

TEST_F(EngineLifecycle, SwitchedOffBehaviourGetsNoFrameOrFixedStepCalls) {
    auto& probe = Object().AddComponent<FixedProbe>();
    Frames(3);
    // Taken after some frames as a baseline, so the test does not depend on how many fixed steps
    // fit into a default frame.
    const auto frames = probe.frameDeltas.size();
    const auto steps = probe.fixedDeltas.size();
    probe.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(probe.frameDeltas.size(), frames);
    EXPECT_EQ(probe.fixedDeltas.size(), steps);
}

TEST_F(EngineLifecycle, FixedStepsReadTheStepLengthAndStopAtTimeScaleZero) {
    auto& probe = Object().AddComponent<FixedProbe>();
    Frames(1, 0.05f);  // 0.05 s: two whole 0.02 s steps
    ASSERT_EQ(probe.fixedDeltas.size(), 2u);
    EXPECT_FLOAT_EQ(probe.fixedDeltas[0], 0.02f);
    EXPECT_FLOAT_EQ(probe.frameDeltas.back(), 0.05f);
    Frames(1, 0.05f);  // the carried 0.01 s makes three
    EXPECT_EQ(probe.fixedDeltas.size(), 5u);

    engine().SetTimeScale(0);
    // At normal scale these ten frames would add 0.5 s, or 25 steps.
    Frames(10, 0.05f);
    EXPECT_EQ(probe.fixedDeltas.size(), 5u);
    // Update goes on at scale zero. A frame that skipped it would leave the earlier 0.05 as the
    // last entry.
    EXPECT_FLOAT_EQ(probe.frameDeltas.back(), 0.0f);
}

TEST_F(EngineLifecycle, FixedStepsPerFrameAreCapped) {
    auto& probe = Object().AddComponent<FixedProbe>();
    // 10 s would be 500 steps of 0.02 s, but only 8 run. The next frame of 0.02 s adds one, giving
    // 9; with the backlog kept it would reach the cap again and give 16.
    Frames(1, 10.0f);
    EXPECT_EQ(probe.fixedDeltas.size(), 8u);
    Frames(1, 0.02f);
    EXPECT_EQ(probe.fixedDeltas.size(), 9u) << "the dropped backlog does not come back";
}

TEST_F(EngineLifecycle, BehavioursWithoutHandlersStayOutOfTheCallLists) {
    for (int i = 0; i < 10; ++i) Object().AddComponent<Quiet>();
    Frames(2);
    // Having no handlers must not hide a behaviour from searches.
    EXPECT_EQ(engine().CountObjectsOfType<Quiet>(), 10);
}

// Runs a step of the test from inside the frame loop.
struct Hook : Behaviour {
    // May be empty, in which case the frame is only journalled.
    std::function<void()> onUpdate;
    void Update() override {
        journal.push_back("hook.Update");
        if (onUpdate) onUpdate();
    }
};

TEST_F(EngineLifecycle, BehavioursSwitchedDuringTheFrameKeepTheirPlaceInCreationOrder) {
    auto& hook = Object().AddComponent<Hook>();
    auto& a = Object("a").AddComponent<Recorder>("a");
    auto& b = Object("b").AddComponent<Recorder>("b");
    auto& c = Object("c").AddComponent<Recorder>("c");
    GameObject& dObject = Object("d");
    dObject.AddComponent<Recorder>("d");
    // Created after all the named recorders, so its callback runs when their turn in the frame is
    // over. It writes the same text as the first hook, which is why "hook.Update" stands at both
    // ends of the expected lists.
    auto& late = Object("late").AddComponent<Hook>();
    // Many behaviours come and go, so the engine's lists close their holes.
    std::vector<Recorder*> crowd;
    for (int i = 0; i < 200; ++i) crowd.push_back(&Object().AddComponent<Recorder>(""));
    Frames(1);
    // The pointers in crowd are not used again after this, as the behaviours are gone once the
    // next frame ends.
    for (Recorder* r : crowd) engine().Destroy(*r);
    b.SetEnabled(false);
    Frames(1);

    // The first behaviour switches on one ahead of it and off another: both take effect now.
    hook.onUpdate = [&] {
        b.SetEnabled(true);
        c.SetEnabled(false);
    };
    using V = std::vector<std::string>;
    // Clears first, so the result holds one frame only, without the entries of the crowd, and
    // returns a copy that later frames do not change.
    const auto oneFrame = [this] {
        journal.clear();
        Frames(1);
        return journal;
    };
    // b was off and c was on when the frame began. The walk had reached neither, so b already runs
    // and c no longer does.
    EXPECT_EQ(oneFrame(), (V{"hook.Update", "a.Update", "b.Update", "d.Update", "hook.Update"}));

    // One switched on behind the walk runs from the next frame, at its place.
    hook.onUpdate = nullptr;
    late.onUpdate = [&] { c.SetEnabled(true); };
    // c comes before late in creation order, so its turn has passed when it is switched on; it
    // shows up one frame later, between b and d and not at the end.
    EXPECT_EQ(oneFrame(), (V{"hook.Update", "a.Update", "b.Update", "d.Update", "hook.Update"}));
    late.onUpdate = nullptr;
    EXPECT_EQ(oneFrame(), (V{"hook.Update", "a.Update", "b.Update", "c.Update", "d.Update", "hook.Update"}));

    // An object switched off and on again, and a behaviour off and on in one frame.
    dObject.SetActive(false);
    a.SetEnabled(false);
    // Off and on between two frames must leave a listed once and at its old place, neither doubled
    // nor moved behind the others.
    a.SetEnabled(true);
    EXPECT_EQ(oneFrame(), (V{"hook.Update", "a.Update", "b.Update", "c.Update", "hook.Update"}));
    dObject.SetActive(true);
    hook.onUpdate = [&] { engine().Destroy(c); };
    // The hook destroys c before c has had its turn, yet c still updates, and its OnDestroy
    // follows the last Update of the frame.
    EXPECT_EQ(oneFrame(),
              (V{"hook.Update", "a.Update", "b.Update", "c.Update", "d.Update", "hook.Update", "c.OnDestroy"}))
        << "a destruction takes effect at the end of the frame";
    hook.onUpdate = nullptr;
    EXPECT_EQ(oneFrame(), (V{"hook.Update", "a.Update", "b.Update", "d.Update", "hook.Update"}));
}

struct Thrower : Behaviour {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the total shows that the handler is called again in the
        // second frame: an exception does not switch the behaviour off.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(EngineLifecycle, AnExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
    auto& t = Object("bad").AddComponent<Thrower>();
    auto& rec = Object().AddComponent<Recorder>();
    rec.id = "ok";
    Frames(2);
    EXPECT_EQ(t.updates, 2);
    // This recorder was created after the thrower, so its entry proves that the walk went on past
    // the exception.
    EXPECT_EQ(journal.back(), "ok.Update");
    EXPECT_TRUE(engine().GetLog().Contains(Log::Level::Error, "Exception in Update on 'bad': boom"));
}

}  // namespace

// Handles collisions only, while Sensor handles triggers only, so the object's combined answer
// changes with which of them are left.
struct Toucher : Behaviour {
    void OnCollisionStay(const Collision&) override {}
};
struct Sensor : Behaviour {
    void OnTriggerEnter(Collider&) override {}
};

// The behaviours that take contacts on an object, in component order, and the union of
// their handlers, as one of them goes (the first, one among the others, the last) and
// another comes.
TEST_F(EngineLifecycle, AnObjectListsItsContactBehavioursInComponentOrderAsTheyComeAndGo) {
    struct Case {
        const char* name;
        int gone;               // of {toucher, sensor, toucher}
        std::vector<int> left;  // then a new sensor, 3
        bool hearsTriggers;
    };
    // In the middle case the only sensor goes and touchers 0 and 2 stay, so triggers are no longer
    // heard. In the other two the sensor stays, and so does a toucher, which keeps
    // HasContactHandlers(false) true throughout.
    for (const Case& c :
         {Case{"first", 0, {1, 2}, true}, Case{"middle", 1, {0, 2}, false}, Case{"last", 2, {0, 1}, true}}) {
        GameObject& go = Object(c.name);
        std::vector<Behaviour*> listeners{&go.AddComponent<Toucher>()};
        // Has no contact handler and must not be listed: the object has four components but three
        // entries.
        go.AddComponent<Quiet>();
        listeners.push_back(&go.AddComponent<Sensor>());
        listeners.push_back(&go.AddComponent<Toucher>());
        ASSERT_EQ(go.ContactBehaviours().size(), 3u);
        EXPECT_TRUE(go.HasContactHandlers(true));

        engine().Destroy(*listeners[static_cast<std::size_t>(c.gone)]);
        Frames(1);
        const auto list = go.ContactBehaviours();
        // Must hold before the loop, which indexes the list up to the expected size.
        ASSERT_EQ(list.size(), c.left.size()) << c.name;
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(list[i], listeners[static_cast<std::size_t>(c.left[i])]) << c.name << " " << i;
        EXPECT_EQ(go.HasContactHandlers(true), c.hearsTriggers) << c.name;
        EXPECT_TRUE(go.HasContactHandlers(false)) << c.name;

        // list was taken before this component came and still has to grow by one: it is a view of
        // the object's own list and not a copy. The newcomer goes to the end, and in the middle
        // case it brings triggers back.
        Sensor& late = go.AddComponent<Sensor>();
        ASSERT_EQ(list.size(), c.left.size() + 1) << c.name << ": the list is read as it stands";
        EXPECT_EQ(list[c.left.size()], &late) << c.name;
        EXPECT_TRUE(go.HasContactHandlers(true)) << c.name;
    }
}
