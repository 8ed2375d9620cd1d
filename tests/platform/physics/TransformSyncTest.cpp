// Physics follows only the objects written since it last looked: every way an object can
// be moved, re-layered, re-parented, switched or destroyed must still reach the bodies,
// the colliders and the casts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec2;
using BodyType = engine::Rigidbody::BodyType;

// Game code run in a per-frame handler, as a behaviour's Update runs it.
struct Scripted : engine::Behaviour {
    std::function<void()> update;
    void Update() override {
        if (update) update();
    }
};

class TransformSync : public testing_support::PhysicsScene {
protected:
    // Runs f inside the next frame's per-frame handlers.
    void InFrame(std::function<void()> f) {
        script().update = [this, f] {
            f();
            script().update = nullptr;
        };
        Frames(1);
    }
    Scripted& script() {
        if (!script_) script_ = &Object("script").AddComponent<Scripted>();
        return *script_;
    }
    // What a ray straight down onto x finds: the name of the object hit, or "none".
    static std::string Below(float x, LayerMask mask = LayerMask::DefaultRaycastLayers()) {
        return NameOf(Physics::Raycast({x, 50}, {0, -1}, 100, mask));
    }
    // The same for a ray straight up from under the scene.
    static std::string Above(float x) { return NameOf(Physics::Raycast({x, -50}, {0, 1}, 100)); }
    static std::string NameOf(const RaycastHit& hit) { return hit ? hit.collider->gameObject().name : "none"; }

private:
    Scripted* script_ = nullptr;
};

struct ChildCase {
    const char* name;
    bool parentHasBody;  // a kinematic body on the parent, or a plain object
    bool moveGrandparent;
};

class MovedAncestor : public TransformSync, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(MovedAncestor, MovesTheChildColliderForTheNextCastAndStep) {
    const ChildCase& c = GetParam();
    GameObject& grandparent = Object("grandparent");
    GameObject& parent = engine().CreateObject("parent", &grandparent);
    if (c.parentHasBody) parent.AddComponent<engine::Rigidbody>().SetBodyType(BodyType::Kinematic);
    GameObject& child = engine().CreateObject("child", &parent);
    child.SetLocalPosition({0, 2, 0});
    AddBox(child, {1, 1}, false);
    GameObject& box = Body("box", {10, 4});  // falls onto the child once it stands there
    testing_support::ContactProbe& probe = Probe(box);
    Steps(1);
    ASSERT_EQ(Above(0), "child");

    InFrame([&] {
        (c.moveGrandparent ? grandparent : parent).SetPosition({10, 0});
        EXPECT_EQ(Above(0), "none") << "nothing left at the old place";
        EXPECT_EQ(Above(10), "child") << "found at the new place in the same frame";
    });
    Steps(60);
    EXPECT_GE(probe.Count("CollisionEnter"), 1);
    EXPECT_NEAR(Bottom(box), 2.5f, 0.03f) << "the box rests on the child where it now stands";
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedAncestor,
                         ::testing::Values(ChildCase{"PlainParent", false, false},
                                           ChildCase{"PlainGrandparent", false, true},
                                           ChildCase{"ParentWithABody", true, false},
                                           ChildCase{"GrandparentOfABody", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DestroyCase {
    const char* name;
    bool wholeObject;  // or its collider alone
};

class MovedThenDestroyed : public TransformSync, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(MovedThenDestroyed, LeavesNothingBehindAndOthersMovedInTheFrameStillMove) {
    const DestroyCase& c = GetParam();
    GameObject& doomed = Body("doomed", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    GameObject& rider = engine().CreateObject("rider", &doomed);
    rider.SetLocalPosition({0, 2, 0});
    AddBox(rider, {1, 1}, false);
    GameObject& other = StaticBox("other", {20, 0}, {1, 1});
    Steps(1);
    InFrame([&] {
        doomed.SetPosition({5, 0});
        other.SetPosition({30, 0});
        if (c.wholeObject) {
            engine().Destroy(doomed);
        } else {
            engine().Destroy(Box(doomed));
            engine().Destroy(Box(rider));
        }
    });
    EXPECT_EQ(Below(0), "none");
    EXPECT_EQ(Below(5), "none");
    EXPECT_EQ(Below(20), "none");
    EXPECT_EQ(Below(30), "other");
    if (!c.wholeObject) {
        doomed.SetPosition({40, 0});  // a body with no collider left is still followed
        Steps(1);
        EXPECT_NEAR(Rb(doomed).Position().x, 40.0f, 1e-4f);
    }
    Steps(10);
    EXPECT_EQ(Below(30), "other");
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedThenDestroyed,
                         ::testing::Values(DestroyCase{"WholeObject", true}, DestroyCase{"CollidersOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformSync, ALayerChangeIsSeenByTheNextCastInTheSameFrame) {
    GameObject& crate = Body("crate", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    StaticBox("floor", {0, -5}, {4, 1});
    Steps(1);
    InFrame([&] {
        ASSERT_EQ(Below(0), "crate");
        crate.SetLayer(8);
        EXPECT_EQ(Below(0, LayerMask::Of(0)), "floor") << "no longer on layer 0";
        EXPECT_EQ(Below(0, LayerMask::Of(8)), "crate");
        crate.SetLayer(0);
        EXPECT_EQ(Below(0, LayerMask::Of(0)), "crate") << "back again";
    });
}

struct ReparentCase {
    const char* name;
    engine::Vec3 carrierAt;
    float carrierRotation;
};

class Reparented : public TransformSync, public ::testing::WithParamInterface<ReparentCase> {};

// Cargo at (3, 2) goes under a carrier body that then drives off along x.
TEST_P(Reparented, AColliderJoinsItsNewParentsBodyAndLeavesItWhenUnparented) {
    const ReparentCase& c = GetParam();
    GameObject& carrier = Body("carrier", c.carrierAt.xy(), {1, 1}, BodyType::Kinematic);
    carrier.SetRotation(c.carrierRotation);
    GameObject& cargo = StaticBox("cargo", {3, 2}, {1, 1});
    Steps(1);
    cargo.SetParent(&carrier);
    Steps(1);
    EXPECT_EQ(Box(cargo).AttachedRigidbody(), &Rb(carrier));
    Rb(carrier).SetVelocity({5, 0});
    Steps(50);  // a second: five units along
    EXPECT_EQ(Below(3), "none");
    EXPECT_EQ(Below(8), "cargo") << "travelled with the carrier";
    EXPECT_NEAR(cargo.Position().x, 8.0f, 1e-3f);

    cargo.SetParent(nullptr);
    Steps(10);
    EXPECT_EQ(Box(cargo).AttachedRigidbody(), nullptr);
    EXPECT_EQ(Below(8), "cargo") << "static again, where it was let go";
}

INSTANTIATE_TEST_SUITE_P(Cases, Reparented,
                         ::testing::Values(ReparentCase{"CarrierElsewhere", {-4, 2, 0}, 0},
                                           // The cargo's local position is the same under it as without a parent.
                                           ReparentCase{"CarrierAtTheOrigin", {0, 0, 0}, 0},
                                           ReparentCase{"TurnedCarrierAtTheOrigin", {0, 0, 0}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    bool withBody;
    bool wholeObject;  // or the collider (and body) components
};

class SwitchedOffAndOn : public TransformSync, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedOffAndOn, AnObjectMovedMeanwhileComesBackWhereItWasPut) {
    const SwitchCase& c = GetParam();
    GameObject& ground = Ground();
    ground.SetPosition({0, -20});  // top at -19.5
    GameObject& thing =
        c.withBody ? Body("thing", {0, 0}, {1, 1}, BodyType::Dynamic, 0) : StaticBox("thing", {0, 0}, {1, 1});
    Steps(1);
    const auto setOn = [&](bool on) {
        if (c.wholeObject) {
            thing.SetActive(on);
            return;
        }
        Box(thing).SetEnabled(on);
        if (c.withBody) Rb(thing).SetEnabled(on);
    };
    InFrame([&] {
        thing.SetPosition({5, 0});
        setOn(false);
    });
    EXPECT_EQ(Below(0), "ground");
    EXPECT_EQ(Below(5), "ground");
    thing.SetPosition({7, 0});  // and moved again while off
    Steps(5);
    setOn(true);
    EXPECT_EQ(Below(7), "thing");
    EXPECT_EQ(Below(5), "ground");
    if (c.withBody) {
        Rb(thing).SetGravityScale(1);
        Steps(150);
        EXPECT_NEAR(thing.Position().x, 7.0f, 1e-3f);
        EXPECT_NEAR(Bottom(thing), -19.5f, 0.03f) << "fell from where it was put onto the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchedOffAndOn,
                         ::testing::Values(SwitchCase{"StaticObject", false, true},
                                           SwitchCase{"StaticCollider", false, false},
                                           SwitchCase{"BodyObject", true, true},
                                           SwitchCase{"BodyComponents", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformSync, ABodyMovedBetweenCastsInOneFrameIsSeenByEachLaterCast) {
    GameObject& ball = Body("ball", {0, 10}, {1, 1});
    Ground();
    Steps(20);  // falling: the steps have moved it
    const float y = ball.Position().y;
    ASSERT_LT(y, 10.0f);
    InFrame([&] {
        EXPECT_EQ(Below(0), "ball");
        ball.SetPosition({4, y});
        EXPECT_EQ(Below(0), "ground") << "the second cast sees it gone";
        EXPECT_EQ(Below(4), "ball");
        ball.SetPosition({-4, y});
        EXPECT_EQ(Below(4), "ground") << "and moved once more after that cast";
        EXPECT_EQ(Below(-4), "ball");
    });
    Steps(1);
    EXPECT_NEAR(ball.Position().x, -4.0f, 1e-4f) << "the step starts from the last place it was put";
}

struct WriteCase {
    const char* name;
    std::function<void(GameObject&)> write;  // game code's write once the steps have moved the box
    float halfWidth;                         // of its collider then
    int layer;
    const char* beyond;  // what a ray just past its side finds
};

class WrittenAfterSteps : public TransformSync, public ::testing::WithParamInterface<WriteCase> {};

// The steps move a sliding box (the write-back, not game code, puts its object there);
// what game code then writes to the object still reaches its collider.
TEST_P(WrittenAfterSteps, TheColliderFollowsTheObjectAsItNowStands) {
    const WriteCase& c = GetParam();
    GameObject& box = Body("box", {0, 2}, {1, 1}, BodyType::Dynamic, 0);
    Rb(box).SetVelocity({1, 0});
    Ground();
    Steps(10);
    InFrame([&] { c.write(box); });
    Steps(10);
    const float x = box.Position().x;
    ASSERT_GT(x, 0.3f) << "it slides";
    const LayerMask mask = LayerMask::Of(c.layer);
    EXPECT_EQ(Below(x, mask), "box");
    EXPECT_EQ(Below(x + c.halfWidth - 0.05f, mask), "box");
    EXPECT_EQ(Below(x - c.halfWidth + 0.05f, mask), "box");
    EXPECT_EQ(Below(x + c.halfWidth + 0.05f, mask), c.beyond);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenAfterSteps,
                         ::testing::Values(WriteCase{"NothingWritten", [](GameObject&) {}, 0.5f, 0, "ground"},
                                           WriteCase{"Layer", [](GameObject& o) { o.SetLayer(8); }, 0.5f, 8, "none"},
                                           WriteCase{"Scale",
                                                     [](GameObject& o) {
                                                         o.SetLocalScale({3, 1, 1});
                                                     },
                                                     1.5f, 0, "ground"},
                                           WriteCase{"LayerAndBack",
                                                     [](GameObject& o) {
                                                         o.SetLayer(8);
                                                         o.SetLayer(0);
                                                     },
                                                     0.5f, 0, "ground"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A collider on a child object rides its parent's body; once it is gone, the body's own
// collider still follows the steps and what game code writes.
TEST_F(TransformSync, AChildColliderRidesItsParentsBodyAndLeavesNoTrace) {
    GameObject& box = Body("box", {0, 2}, {1, 1}, BodyType::Dynamic, 0);
    Rb(box).SetVelocity({1, 0});
    Ground();
    GameObject& fin = engine().CreateObject("fin", &box);
    fin.SetLocalPosition({3, 0, 0});
    AddBox(fin, {1, 1}, false);
    Steps(10);
    float x = box.Position().x;
    ASSERT_GT(x, 0.1f);
    EXPECT_EQ(Below(x + 3), "fin");
    EXPECT_EQ(Below(x), "box");

    InFrame([&] { engine().Destroy(fin); });
    Steps(10);
    x = box.Position().x;
    EXPECT_EQ(Below(x + 3), "ground") << "nothing left where the child was";
    EXPECT_EQ(Below(x + 0.45f), "box");
    InFrame([&] { box.SetLocalScale({3, 1, 1}); });
    Steps(5);
    x = box.Position().x;
    EXPECT_EQ(Below(x + 1.45f), "box") << "grown with its object";
    EXPECT_EQ(Below(x + 1.55f), "ground");
}

}  // namespace
