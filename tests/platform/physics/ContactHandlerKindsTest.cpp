// Physics calls only the contact handlers a behaviour's type overrides: a behaviour
// that overrides one of the six must still get every call of that one, on a body
// that both lands on the ground and passes through a trigger.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::Collision;
using engine::GameObject;

struct Counter : engine::Behaviour {
    int calls = 0;
};
struct OnlyCollisionEnter : Counter {
    void OnCollisionEnter(const Collision&) override { ++calls; }
};
struct OnlyCollisionStay : Counter {
    void OnCollisionStay(const Collision&) override { ++calls; }
};
struct OnlyCollisionExit : Counter {
    void OnCollisionExit(const Collision&) override { ++calls; }
};
struct OnlyTriggerEnter : Counter {
    void OnTriggerEnter(Collider&) override { ++calls; }
};
struct OnlyTriggerStay : Counter {
    void OnTriggerStay(Collider&) override { ++calls; }
};
struct OnlyTriggerExit : Counter {
    void OnTriggerExit(Collider&) override { ++calls; }
};
// Overrides through a parent that does.
struct InheritsTriggerEnter : OnlyTriggerEnter {};

class ContactHandlerKinds : public testing_support::PhysicsScene {};

TEST_F(ContactHandlerKinds, EachOverriddenHandlerAloneGetsItsCalls) {
    Ground();
    StaticBox("zone", {0, 3}, {4, 1}, true);
    GameObject& box = Body("box", {0, 6});
    GameObject& child = Object("child");
    child.SetParent(&box);  // no collider: hears its body's contacts only through its parent
    auto& collisionEnter = box.AddComponent<OnlyCollisionEnter>();
    auto& collisionStay = box.AddComponent<OnlyCollisionStay>();
    auto& collisionExit = box.AddComponent<OnlyCollisionExit>();
    auto& triggerEnter = box.AddComponent<OnlyTriggerEnter>();
    auto& triggerStay = box.AddComponent<OnlyTriggerStay>();
    auto& triggerExit = box.AddComponent<OnlyTriggerExit>();
    auto& inherited = box.AddComponent<InheritsTriggerEnter>();

    Steps(150);  // through the zone, then resting on the ground
    EXPECT_EQ(triggerEnter.calls, 1);
    EXPECT_EQ(inherited.calls, 1);
    EXPECT_GT(triggerStay.calls, 0);
    EXPECT_EQ(triggerExit.calls, 1);
    EXPECT_EQ(collisionEnter.calls, 1);
    EXPECT_GT(collisionStay.calls, 0);
    EXPECT_EQ(collisionExit.calls, 0);

    box.SetPosition({0, 10});  // lifted off the ground
    Steps(1);
    EXPECT_EQ(collisionExit.calls, 1);
    EXPECT_EQ(triggerEnter.calls, 1) << "the zone is not met on the way up";
}

// A behaviour that takes only triggers, on an object whose only contacts are collisions,
// is passed over; one added later that takes collisions is heard from then on.
TEST_F(ContactHandlerKinds, AnObjectHearsAKindOfContactOnceABehaviourTakingItIsAdded) {
    Ground();
    GameObject& box = Body("box", {0, 0.5f});
    auto& triggers = box.AddComponent<OnlyTriggerStay>();
    Steps(5);
    auto& stays = box.AddComponent<OnlyCollisionStay>();
    Steps(5);
    EXPECT_GT(stays.calls, 0);
    EXPECT_EQ(triggers.calls, 0);
}

}  // namespace
