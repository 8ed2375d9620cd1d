// Who hears a contact, and in which order, while behaviours come, go and switch on
// and off on objects that are touching something.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::Collision;
using engine::GameObject;

using Log = std::vector<std::string>;

// Writes its label into a log shared by every listener of the scene, so the log
// shows the order of calls across behaviours and objects.
struct Listener : engine::Behaviour {
    Listener(Log& log, std::string label) : log(log), label(std::move(label)) {}
    Log& log;
    std::string label;
    std::function<void()> onStay;  // runs after the stay is written down

    void OnCollisionStay(const Collision&) override {
        log.push_back(label);
        if (onStay) onStay();
    }
};

// Takes no contacts: sits between listeners in component order.
struct Bystander : engine::Behaviour {
    void Update() override {}
};

class ContactListeners : public testing_support::PhysicsScene {
protected:
    Listener& Listen(GameObject& o, const std::string& label) { return o.AddComponent<Listener>(log, label); }
    // The log of one more step alone.
    Log Step() {
        log.clear();
        Steps(1);
        return log;
    }
    // A box resting on the ground, its contact settled into stays.
    GameObject& RestingBox() {
        Ground();
        GameObject& box = Body("box", {0, 0.5f});
        return box;
    }

    Log log;
};

TEST_F(ContactListeners, EachSideHearsInComponentOrderTheChildColliderBeforeItsBody) {
    GameObject& ground = Ground();
    Listen(ground, "ground 1");
    ground.AddComponent<Bystander>();
    Listen(ground, "ground 2");
    GameObject& body = Object("body");
    body.SetPosition({0, 0.5f});
    Listen(body, "body 1");
    body.AddComponent<engine::Rigidbody>();
    body.AddComponent<Bystander>();
    Listen(body, "body 2");
    GameObject& feet = Object("feet");
    feet.SetParent(&body);
    AddBox(feet, {1, 1}, false);
    Listen(feet, "feet 1");
    Listen(feet, "feet 2");
    Steps(5);

    const Log heard = Step();
    const Log feetFirst = {"feet 1", "feet 2", "body 1", "body 2", "ground 1", "ground 2"};
    const Log groundFirst = {"ground 1", "ground 2", "feet 1", "feet 2", "body 1", "body 2"};
    EXPECT_TRUE(heard == feetFirst || heard == groundFirst) << ::testing::PrintToString(heard);
}

TEST_F(ContactListeners, OneAddedByAHandlerHearsFromTheStepAfterItStarts) {
    GameObject& box = RestingBox();
    GameObject& ground = *engine().FindObjectByName("ground");
    Listener& first = Listen(box, "first");
    Steps(5);
    first.onStay = [&, done = false]() mutable {
        if (std::exchange(done, true)) return;
        Listen(box, "added here");
        Listen(ground, "added there");
    };

    EXPECT_EQ(Step(), (Log{"first"})) << "not started yet: silent in the step it came";
    const Log next = Step();
    const Log boxFirst = {"first", "added here", "added there"};
    const Log groundFirst = {"added there", "first", "added here"};
    EXPECT_TRUE(next == boxFirst || next == groundFirst) << ::testing::PrintToString(next);
}

TEST_F(ContactListeners, OneSwitchedOffOrOnByAnEarlierHandlerIsSkippedOrHeardInTheSameStep) {
    GameObject& box = RestingBox();
    Listener& first = Listen(box, "first");
    Listener& second = Listen(box, "second");
    Steps(5);

    first.onStay = [&] { second.SetEnabled(false); };
    EXPECT_EQ(Step(), (Log{"first"}));
    EXPECT_EQ(Step(), (Log{"first"}));
    first.onStay = [&] { second.SetEnabled(true); };
    EXPECT_EQ(Step(), (Log{"first", "second"}));

    second.onStay = [&] { box.SetActive(false); };
    Listener& third = Listen(box, "third");
    EXPECT_EQ(Step(), (Log{"first", "second"})) << "nothing more on an object switched off";
    EXPECT_TRUE(third.HasStarted()) << "third was there to hear, had its object been on";
}

TEST_F(ContactListeners, DestroyedOnesFallSilentAtTheEndOfTheFrameAndTheRestKeepTheirOrder) {
    GameObject& box = RestingBox();
    Listener& first = Listen(box, "first");
    Listener& second = Listen(box, "second");
    Listen(box, "third");
    Steps(5);

    second.onStay = [&, done = false]() mutable {
        if (!std::exchange(done, true)) engine().Destroy(first);
    };
    EXPECT_EQ(Step(), (Log{"first", "second", "third"})) << "a destruction waits for the end of the frame";
    EXPECT_EQ(Step(), (Log{"second", "third"}));

    for (const auto& c : box.Components())
        if (auto* l = dynamic_cast<Listener*>(c.get())) engine().Destroy(*l);
    Steps(1);
    EXPECT_TRUE(Step().empty()) << "no one left to hear";
    Listen(box, "late");
    Steps(1);  // starts
    EXPECT_EQ(Step(), (Log{"late"}));
}

// The other side may be destroyed in the middle of a delivery: it goes at the end of the
// frame, so all of its listeners still hear that step, and then only the exit comes.
TEST_F(ContactListeners, AHandlerDestroyingTheOtherSideLetsEveryListenerOfTheStepHearIt) {
    GameObject& box = RestingBox();
    GameObject& ground = *engine().FindObjectByName("ground");
    Listener& boxFirst = Listen(box, "box 1");
    Listen(box, "box 2");
    Listen(ground, "ground 1");
    Listen(ground, "ground 2");
    Steps(5);
    boxFirst.onStay = [&] { engine().Destroy(ground); };

    const Log heard = Step();
    const Log boxSideFirst = {"box 1", "box 2", "ground 1", "ground 2"};
    const Log groundSideFirst = {"ground 1", "ground 2", "box 1", "box 2"};
    EXPECT_TRUE(heard == boxSideFirst || heard == groundSideFirst) << ::testing::PrintToString(heard);
    EXPECT_EQ(engine().FindObjectByName("ground"), nullptr);
    EXPECT_TRUE(Step().empty()) << "the box falls with nothing under it";
}

}  // namespace
