// Contact handlers: enter, stay and exit, delivered after the step to both sides.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Vec2;
using BodyType = engine::Rigidbody::BodyType;
using testing_support::ContactProbe;

// Tests here attach probes that record every call they get, run fixed steps, and then read the
// counts, the order or the bodies' positions. A hook put in a probe's react runs during the
// delivery itself, and that is where bodies, colliders and objects get changed under the engine's
// feet. Changes made between steps are the other half: they show up in the calls of the next step.
class ContactTest : public testing_support::PhysicsScene {};

TEST_F(ContactTest, CollisionEntersStaysAndExitsAfterTheStepOnBothSides) {
    GameObject& ground = Ground();
    GameObject& box = Body("box", {0, 2});
    ContactProbe& groundProbe = Probe(ground);
    ContactProbe& boxProbe = Probe(box);
    // Filled in by the handler and compared after the loop, because only the handler can tell
    // whether the object had already been moved to its body's place when it was called.
    Vec2 seenPosition, bodyPosition;
    bool createdBody = false;
    boxProbe.react = [&](const ContactProbe::Call& call, Collider&) {
        // react sees stays and exits too; without this return each later stay would spawn another
        // object and overwrite the positions noted at the enter.
        if (call.kind != "CollisionEnter") return;
        seenPosition = box.Position().xy();
        bodyPosition = Rb(box).Position();
        // Would abort inside Box2D's callbacks: the world is locked there.
        engine().CreateObject("spawned").AddComponent<engine::Rigidbody>();
        // Reached only when the creation above came back normally. An exception from a handler is
        // logged and does not fail the test, so this flag is what proves it.
        createdBody = true;
    };

    // One step at a time, so the loop stops right after the step of the enter and the ten steps
    // further down give exactly ten stays. The limit of 100 steps, 2 s, ends the test if the box
    // never lands.
    for (int i = 0; i < 100 && !boxProbe.Count("CollisionEnter"); ++i) Steps(1);
    ASSERT_EQ(boxProbe.Count("CollisionEnter"), 1);
    ASSERT_EQ(groundProbe.Count("CollisionEnter"), 1);
    EXPECT_TRUE(createdBody);
    EXPECT_EQ(seenPosition, bodyPosition) << "positions are written back before the handlers run";

    const ContactProbe::Call enter = *boxProbe.First("CollisionEnter");  // a copy: calls grows
    EXPECT_EQ(enter.other, "ground");
    // collider is the other side and otherCollider the listener's own, so the box's probe finds
    // the ground's collider in the first and its own in the second.
    EXPECT_EQ(enter.collision.collider, &Box(ground));
    EXPECT_EQ(enter.collision.otherCollider, &Box(box));
    EXPECT_EQ(enter.collision.gameObject, &ground);
    // The ground has a collider but no body, so the box is given null here, while the ground's
    // probe below is given the box's body.
    EXPECT_EQ(enter.collision.rigidbody, nullptr);
    EXPECT_NEAR(enter.collision.normal.y, 1.0f, 1e-4f) << "from the ground towards the box";
    const ContactProbe::Call groundEnter = *groundProbe.First("CollisionEnter");
    EXPECT_EQ(groundEnter.other, "box");
    EXPECT_EQ(groundEnter.collision.rigidbody, &Rb(box));
    EXPECT_NEAR(groundEnter.collision.normal.y, -1.0f, 1e-4f);

    Steps(10);
    ASSERT_EQ(boxProbe.Count("CollisionStay"), 10);
    EXPECT_EQ(groundProbe.Count("CollisionStay"), 10);
    EXPECT_EQ(boxProbe.First("CollisionStay")->frame, enter.frame + 1) << "stays start the step after the enter";
    EXPECT_EQ(boxProbe.Count("CollisionExit"), 0);

    box.SetPosition({0, 5});  // lifted clear by game code
    Steps(1);
    EXPECT_EQ(boxProbe.Count("CollisionExit"), 1);
    EXPECT_EQ(groundProbe.Count("CollisionExit"), 1);
    // Five steps are 0.1 s, too short for the box to fall back from 5 to the ground, so any
    // further call would be a leftover of the ended contact.
    const std::size_t callsAfterExit = boxProbe.calls.size();
    Steps(5);
    EXPECT_EQ(boxProbe.calls.size(), callsAfterExit);
    EXPECT_EQ(boxProbe.Count("TriggerEnter") + groundProbe.Count("TriggerEnter"), 0);
}

struct TriggerCase {
    const char* name;
    bool boxIsTrigger;
    bool groundIsTrigger;
};

class TriggerOrCollision : public ContactTest, public ::testing::WithParamInterface<TriggerCase> {};

// The slab reaches from -1 to 0 and the box starts with its bottom at 0.5, so the same fall ends
// in a landing or in a passage, depending only on the two flags.
TEST_P(TriggerOrCollision, EitherSideBeingATriggerMakesTriggerContactsThatDoNotStopTheBody) {
    const TriggerCase& c = GetParam();
    GameObject& ground = StaticBox("ground", {0, -0.5f}, {20, 1}, c.groundIsTrigger);
    GameObject& box = Body("box", {0, 1}, {1, 1}, BodyType::Dynamic, 1, c.boxIsTrigger);
    ContactProbe& groundProbe = Probe(ground);
    ContactProbe& boxProbe = Probe(box);
    Steps(150);  // 3 s: through a 1-thick trigger, or long at rest on solid ground

    // One trigger is enough to turn the whole contact into a trigger contact, and both probes must
    // then agree on the kind, including the one whose own collider is solid.
    const bool trigger = c.boxIsTrigger || c.groundIsTrigger;
    for (ContactProbe* p : {&groundProbe, &boxProbe}) {
        EXPECT_EQ(p->Count("TriggerEnter"), trigger ? 1 : 0);
        EXPECT_EQ(p->Count("TriggerExit"), trigger ? 1 : 0);
        EXPECT_EQ(p->Count("TriggerStay") > 0, trigger);
        EXPECT_EQ(p->Count("CollisionEnter"), trigger ? 0 : 1);
        // Zero in all four cases: a solid box is still resting on the slab, and a trigger contact
        // never began as a collision.
        EXPECT_EQ(p->Count("CollisionExit"), 0);
    }
    if (trigger) {
        // The box has left the slab once its centre is below -1.5, half a box under the slab's
        // bottom at -1; passing -2 therefore goes with the one exit counted above.
        EXPECT_LT(box.Position().y, -2.0f);
    } else {
        EXPECT_NEAR(Bottom(box), 0.0f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerOrCollision,
                         ::testing::Values(TriggerCase{"Solid", false, false}, TriggerCase{"BoxTrigger", true, false},
                                           TriggerCase{"GroundTrigger", false, true},
                                           TriggerCase{"BothTriggers", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// what is seen from the player, whose handler does the destroying: the gem's object, the player
// itself, or just the gem's collider.
struct DestroyCase {
    const char* name;
    enum { OtherObject, OwnObject, OtherCollider } what;
    bool colliderBeforeBody;  // component order on the player, which sets the order of their teardown
};

class DestroyInHandler : public ContactTest, public ::testing::WithParamInterface<DestroyCase> {};

// The player drops onto a trigger and destroys one side while the enter is being delivered.
// Whoever is left must get the matching exit, although the other side no longer exists to end the
// contact by moving away.
TEST_P(DestroyInHandler, TheSurvivorGetsOneExitAndThenNothing) {
    const DestroyCase& c = GetParam();
    GameObject& gem = StaticBox("gem", {0, 0}, {1, 1}, true);
    GameObject& player = Object("player");
    player.SetPosition({0, 2});
    if (c.colliderBeforeBody) player.AddComponent<engine::BoxCollider>();
    player.AddComponent<engine::Rigidbody>();
    if (!c.colliderBeforeBody) player.AddComponent<engine::BoxCollider>();
    ContactProbe& gemProbe = Probe(gem);
    ContactProbe& playerProbe = Probe(player);
    playerProbe.react = [&](const ContactProbe::Call& call, Collider& other) {
        if (call.kind != "TriggerEnter") return;
        switch (c.what) {
            case DestroyCase::OtherObject: engine().Destroy(other.gameObject()); break;
            case DestroyCase::OwnObject: engine().Destroy(player); break;
            case DestroyCase::OtherCollider: engine().Destroy(other); break;
        }
    };
    // From here on the probes are reached through these refs, which turn empty when their probe is
    // destroyed. The plain references above would dangle after the step in which gem or player
    // goes.
    const engine::Ref<ContactProbe> gemRef(gemProbe), playerRef(playerProbe);

    // playerRef is tested before it is used, because in the two OwnObject cases the player and its
    // probe are gone after the step of the enter, and that also ends the loop.
    for (int i = 0; i < 100 && playerRef && !playerRef->Count("TriggerEnter"); ++i) Steps(1);
    // The frame of the enter is over: the destruction has happened.
    ContactProbe* survivor = c.what == DestroyCase::OwnObject ? gemRef.get() : playerRef.get();
    ASSERT_NE(survivor, nullptr);
    if (c.what == DestroyCase::OtherObject) {
        EXPECT_FALSE(gemRef);
    }
    if (c.what == DestroyCase::OwnObject) {
        EXPECT_FALSE(playerRef);
    }
    EXPECT_EQ(survivor->Count("TriggerEnter"), 1);
    ASSERT_EQ(survivor->Count("TriggerExit"), 1);
    // The exit still names the destroyed side: the gem's probe reads "player" after the player is
    // gone.
    EXPECT_EQ(survivor->First("TriggerExit")->other, c.what == DestroyCase::OwnObject ? "player" : "gem");
    if (c.what == DestroyCase::OtherCollider) {
        // Only the collider was destroyed, so the gem's object and probe live on and their count
        // can still be read.
        ASSERT_TRUE(gemRef);
        EXPECT_EQ(gemRef->Count("TriggerEnter"), 1) << "the other side still got its enter that step";
    }
    const std::size_t calls = survivor->calls.size();
    Steps(30);
    EXPECT_EQ(survivor->calls.size(), calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyInHandler,
                         ::testing::Values(DestroyCase{"OtherObject", DestroyCase::OtherObject, false},
                                           DestroyCase{"OwnObject", DestroyCase::OwnObject, false},
                                           DestroyCase{"OwnObjectColliderFirst", DestroyCase::OwnObject, true},
                                           DestroyCase{"OtherCollider", DestroyCase::OtherCollider, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four ways to end an overlap without destroying anything: by either collider, by the whole box
// object or by its body.
struct SwitchCase {
    const char* name;
    enum { ZoneCollider, BoxCollider, BoxObject, BoxRigidbody } what;
};

class SwitchedOff : public ContactTest, public ::testing::WithParamInterface<SwitchCase> {};

// The box sits in the middle of the zone and is never moved, so each enter and exit comes from the
// switch alone.
TEST_P(SwitchedOff, ExitIsDeliveredThenNothingUntilSwitchedBackOn) {
    const SwitchCase& c = GetParam();
    GameObject& zone = StaticBox("zone", {0, 0}, {4, 4}, true);
    GameObject& box = Body("box", {0, 0}, {1, 1}, BodyType::Dynamic, 0);
    ContactProbe& zoneProbe = Probe(zone);
    ContactProbe& boxProbe = Probe(box);
    auto set = [&](bool on) {
        switch (c.what) {
            case SwitchCase::ZoneCollider: Box(zone).SetEnabled(on); break;
            case SwitchCase::BoxCollider: Box(box).SetEnabled(on); break;
            case SwitchCase::BoxObject: box.SetActive(on); break;
            case SwitchCase::BoxRigidbody: Rb(box).SetEnabled(on); break;
        }
    };
    Steps(3);
    ASSERT_EQ(zoneProbe.Count("TriggerEnter"), 1);

    set(false);
    EXPECT_EQ(zoneProbe.Count("TriggerExit"), 0) << "nothing is delivered outside the step";
    // The switch is noticed by this step, which delivers the exit that was not sent when
    // set(false) ran.
    Steps(1);
    EXPECT_EQ(zoneProbe.Count("TriggerExit"), 1);
    // An inactive object's behaviours get no handlers at all.
    EXPECT_EQ(boxProbe.Count("TriggerExit"), c.what == SwitchCase::BoxObject ? 0 : 1);
    const std::size_t zoneCalls = zoneProbe.calls.size(), boxCalls = boxProbe.calls.size();
    Steps(5);
    EXPECT_EQ(zoneProbe.calls.size(), zoneCalls);
    EXPECT_EQ(boxProbe.calls.size(), boxCalls);
    // The ray starts at (1.5, 1.5), inside the zone, whose edges are at 2, but outside the box,
    // whose edges are at 0.5. Only the zone could be hit by it.
    if (c.what == SwitchCase::ZoneCollider) {
        EXPECT_FALSE(engine::Physics::Raycast({1.5f, 1.5f}, {1, 0}, 0.1f, engine::LayerMask::Everything()))
            << "a switched-off collider is not hit by casts";
    }

    set(true);
    Steps(1);
    // Switching on again makes a new contact with its own enter, the second in all, instead of
    // resuming the old one with a stay. The box object hears it too, since it is active again
    // before the step.
    EXPECT_EQ(zoneProbe.Count("TriggerEnter"), 2);
    EXPECT_EQ(boxProbe.Count("TriggerEnter"), 2);
    // Counted after the step of the new enter, so that the two steps below must add exactly one
    // stay each.
    const int stays = zoneProbe.Count("TriggerStay");
    Steps(2);
    EXPECT_EQ(zoneProbe.Count("TriggerStay"), stays + 2);
    EXPECT_EQ(zoneProbe.Count("TriggerExit"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchedOff,
                         ::testing::Values(SwitchCase{"ZoneCollider", SwitchCase::ZoneCollider},
                                           SwitchCase{"BoxCollider", SwitchCase::BoxCollider},
                                           SwitchCase{"BoxObject", SwitchCase::BoxObject},
                                           SwitchCase{"BoxRigidbody", SwitchCase::BoxRigidbody}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ASwitchedOffGroundLetsTheBodyFallThroughAfterOneExit) {
    GameObject& ground = Ground();
    GameObject& box = Body("box", {0, 0.5f});
    ContactProbe& boxProbe = Probe(box);
    Steps(5);
    ASSERT_EQ(boxProbe.Count("CollisionEnter"), 1);
    Box(ground).SetEnabled(false);
    Steps(60);
    EXPECT_EQ(boxProbe.Count("CollisionExit"), 1);
    EXPECT_LT(box.Position().y, -3.0f) << "the body keeps falling";
}

// Both boxes stand on the same ground, and the first one told of a stay switches it off. The other
// stay of that step was already due, so the delivery has to look at the collider again before each
// call.
TEST_F(ContactTest, AGroundSwitchedOffByAHandlerGivesNoOtherStayThatStep) {
    GameObject& ground = Ground();
    ContactProbe& left = Probe(Body("left", {-3, 0.5f}));
    ContactProbe& right = Probe(Body("right", {3, 0.5f}));
    Steps(5);
    ASSERT_GT(left.Count("CollisionStay"), 0);
    ASSERT_GT(right.Count("CollisionStay"), 0);
    const auto switchOff = [&](const ContactProbe::Call& call, Collider&) {
        if (call.kind == "CollisionStay") Box(ground).SetEnabled(false);
    };
    // Both get the same hook, so the test holds whichever box is told first.
    left.react = right.react = switchOff;
    const int stays = left.Count("CollisionStay") + right.Count("CollisionStay");
    Steps(1);
    EXPECT_EQ(left.Count("CollisionStay") + right.Count("CollisionStay"), stays + 1)
        << "the first stay switched the ground off: the other one is not delivered";
    Steps(1);
    // Both boxes have had exactly one exit by now, also the one whose last stay was withheld.
    EXPECT_EQ(left.Count("CollisionExit"), 1);
    EXPECT_EQ(right.Count("CollisionExit"), 1);
}

// Only the state at the step counts: with no step between the two calls, the ground was never off
// as far as contacts are concerned.
TEST_F(ContactTest, AColliderSwitchedOffAndOnBeforeTheStepKeepsItsContact) {
    GameObject& ground = Ground();
    ContactProbe& box = Probe(Body("box", {0, 0.5f}));
    Steps(5);
    const int stays = box.Count("CollisionStay");
    ASSERT_GT(stays, 0);
    Box(ground).SetEnabled(false);
    Box(ground).SetEnabled(true);
    Steps(3);
    // Three steps, three stays: the switching leaves no gap, and the two checks below show that
    // the contact was not ended and begun anew.
    EXPECT_EQ(box.Count("CollisionStay"), stays + 3);
    EXPECT_EQ(box.Count("CollisionEnter"), 1);
    EXPECT_EQ(box.Count("CollisionExit"), 0);
}

TEST_F(ContactTest, HandlersSeeTheStepLengthAndBodiesWhereTheStepLeftThem) {
    // The zone covers x from -2 to 2. The box starts at -3 with its right edge at -2.5 and moves 6
    // units in one second, so it ends near 3 with its left edge at 2.5, past the zone: one enter
    // and one exit.
    StaticBox("zone", {0, 0}, {4, 2}, true);
    GameObject& box = Body("box", {-3, 0}, {1, 1}, BodyType::Dynamic, 0);
    Rb(box).SetVelocity({6, 0});
    ContactProbe& probe = Probe(box);
    int mismatches = 0;
    // Adds 1 for each call in which the object and its body disagree, so all calls are checked,
    // not just the enter.
    probe.react = [&](const ContactProbe::Call&, Collider&) { mismatches += box.Position().x != Rb(box).Position().x; };
    Frames(60);  // 1/60 s frames, 0.02 s steps: crosses the zone
    ASSERT_EQ(probe.Count("TriggerEnter"), 1);
    ASSERT_EQ(probe.Count("TriggerExit"), 1);
    EXPECT_EQ(mismatches, 0) << "positions are written back before the handlers run";
    // Handlers must see the fixed step of 0.02 s, even though the steps here run within frames of
    // 1/60 s.
    for (const ContactProbe::Call& call : probe.calls) EXPECT_FLOAT_EQ(call.deltaTime, engine().FixedDeltaTime());
}

TEST_F(ContactTest, AHandlerSettingVelocityBouncesTheBody) {
    GameObject& pad = StaticBox("pad", {0, -0.5f}, {4, 1});
    GameObject& box = Body("box", {0, 1});
    Probe(pad).react = [&](const ContactProbe::Call& call, Collider& other) {
        // The hook is on the pad, so other is the box's collider, and its body is the one to throw
        // upwards.
        if (call.kind == "CollisionEnter") other.AttachedRigidbody()->SetVelocity({0, 10});
    };
    // Falling gives a velocity below zero, so the loop ends with the first step after which the
    // box moves up.
    for (int i = 0; i < 50 && Rb(box).Velocity().y <= 0; ++i) Steps(1);
    // Ten steps are 0.2 s: at 10 units a second, less what gravity takes, the centre climbs from
    // about 0.5 to just above 2.
    Steps(10);
    EXPECT_GT(box.Position().y, 2.0f);
}

TEST_F(ContactTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    GameObject& ground = Ground();
    GameObject& box = Body("box", {0, 0.5f});
    Probe(box).react = [](const ContactProbe::Call& call, Collider&) {
        if (call.kind == "CollisionEnter") throw std::runtime_error("boom");
    };
    ContactProbe& groundProbe = Probe(ground);
    // A second probe on the same object as the throwing one: the exception must not cost its
    // neighbours their call, nor the ground on the other side.
    ContactProbe& second = Probe(box);
    Steps(3);
    EXPECT_TRUE(engine().GetLog().Contains(engine::Log::Level::Error, "Exception in OnCollisionEnter on 'box': boom"));
    EXPECT_EQ(second.Count("CollisionEnter"), 1);
    EXPECT_EQ(groundProbe.Count("CollisionEnter"), 1);
    EXPECT_GE(groundProbe.Count("CollisionStay"), 1);
}

TEST_F(ContactTest, SwitchedOffBehavioursGetNoContactCalls) {
    Ground();
    GameObject& box = Body("box", {0, 0.5f});
    ContactProbe& probe = Probe(box);
    // Switched off before the first step, so the contact begins and goes on without this probe
    // hearing of it.
    probe.SetEnabled(false);
    Steps(5);
    EXPECT_TRUE(probe.calls.empty());
    probe.SetEnabled(true);
    Steps(2);
    // A missed enter is not made up for later: the probe joins with stays, so a handler cannot
    // count on having seen an enter first.
    EXPECT_EQ(probe.Count("CollisionEnter"), 0) << "the enter was missed while switched off";
    EXPECT_GE(probe.Count("CollisionStay"), 1);
}

// The parent has the body and the child the collider. From 3 for the parent and 2 for the feet
// both fall 1.5 units, until the feet stand with their centre at 0.5 and the parent is at 1.5.
TEST_F(ContactTest, AChildColliderReportsToItsOwnObjectAndToTheBodyObject) {
    Ground();
    GameObject& parent = Object("parent");
    parent.SetPosition({0, 3});
    auto& rb = parent.AddComponent<engine::Rigidbody>();
    GameObject& feet = engine().CreateObject("feet", &parent);
    feet.SetLocalPosition({0, -1});
    feet.AddComponent<engine::BoxCollider>();
    ContactProbe& parentProbe = Probe(parent);
    ContactProbe& feetProbe = Probe(feet);

    Steps(100);
    EXPECT_EQ(Box(feet).AttachedRigidbody(), &rb);
    // One contact, told once to each of the two objects.
    EXPECT_EQ(parentProbe.Count("CollisionEnter"), 1);
    EXPECT_EQ(feetProbe.Count("CollisionEnter"), 1);
    EXPECT_NEAR(Bottom(feet), 0.0f, 0.02f) << "the child's collider fell with the parent's body";
    EXPECT_NEAR(parent.Position().y, 1.5f, 0.02f);
}

TEST_F(ContactTest, ABodyAddedLaterTakesOverTheStaticCollider) {
    Ground();
    GameObject& box = StaticBox("box", {0, 3}, {1, 1});
    Steps(5);
    EXPECT_EQ(box.Position().y, 3.0f) << "a collider without a body is static";
    box.AddComponent<engine::Rigidbody>();
    // The probe is added after the body, and the box still hangs at 3 then, so the landing is the
    // only enter it can count.
    ContactProbe& probe = Probe(box);
    Steps(100);
    EXPECT_NEAR(Bottom(box), 0.0f, 0.02f);
    EXPECT_EQ(probe.Count("CollisionEnter"), 1);
}

// Eight boxes in a row from x = -8 to 6, two units apart and one wide, so they touch the ground
// but not each other. They are lifted off one by one while the rest must go on as before.
TEST_F(ContactTest, ManyContactsOnOneColliderEndInAnyOrder) {
    GameObject& ground = Ground();
    ContactProbe& groundProbe = Probe(ground);
    std::vector<GameObject*> boxes;
    std::vector<ContactProbe*> probes;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(&Body("box" + std::to_string(i), {i * 2.0f - 8, 0.5f}));
        probes.push_back(&Probe(*boxes.back()));
    }
    Steps(3);
    ASSERT_EQ(groundProbe.Count("CollisionEnter"), 8);
    // Takes boxes from the middle and from both ends, neither in the order they were made nor in
    // reverse, so that removing one contact is tried with others before and after it.
    const int order[] = {3, 0, 7, 4, 1, 6, 2, 5};
    for (int k = 0; k < 8; ++k) {
        // At 50 the box cannot fall back to the ground within the few steps left, so it adds no
        // second enter or exit.
        boxes[order[k]]->SetPosition({boxes[order[k]]->Position().x, 50});
        const int staysBefore = groundProbe.Count("CollisionStay");
        Steps(1);
        EXPECT_EQ(groundProbe.Count("CollisionExit"), k + 1);
        // The first lift, k = 0, leaves 7 stays, the last, k = 7, none.
        EXPECT_EQ(groundProbe.Count("CollisionStay") - staysBefore, 7 - k) << "one stay per box still standing";
        ASSERT_EQ(probes[order[k]]->Count("CollisionExit"), 1);
        EXPECT_EQ(probes[order[k]]->calls.back().kind, "CollisionExit");
    }
    for (ContactProbe* p : probes) EXPECT_EQ(p->Count("CollisionExit"), 1);
}

// The ground belongs to scene 1 and goes with it, while the keeper is carried over into the empty
// scene 2. Its contact has lost the other side and must still be closed by an exit.
TEST_F(ContactTest, ASceneLoadEndsTheContactsOfWhatSurvivesIt) {
    engine().RegisterScene(1, [this](engine::Engine&) { Ground("ground"); });
    engine().RegisterScene(2, [](engine::Engine&) {});
    engine().LoadSceneNow(1);
    GameObject& keeper = Body("keeper", {0, 0.5f});
    engine().DontDestroyOnLoad(keeper);
    ContactProbe& probe = Probe(keeper);
    Steps(5);
    ASSERT_EQ(probe.Count("CollisionEnter"), 1);
    // After the single step below the old scene's ground is gone and the keeper has had its exit.
    engine().LoadScene(2);
    Steps(1);
    EXPECT_EQ(probe.Count("CollisionExit"), 1);
    EXPECT_EQ(probe.calls.back().kind, "CollisionExit");
    Steps(30);
    EXPECT_LT(keeper.Position().y, -0.5f) << "nothing holds it up any more";
}

TEST_F(ContactTest, TurningAStandingBodyAroundKeepsItsContact) {
    Ground();
    GameObject& box = Body("box", {0, 0.5f});
    ContactProbe& probe = Probe(box);
    Steps(5);
    for (int i = 0; i < 20; ++i) {
        // Even rounds mirror the box and odd ones turn it back, so the sign changes before each of
        // the 20 steps while the size stays 1. The contact must survive every change, without an
        // exit and a new enter.
        box.SetLocalScale({i % 2 ? 1.0f : -1.0f, 1, 1});
        Steps(1);
    }
    EXPECT_EQ(probe.Count("CollisionEnter"), 1);
    EXPECT_EQ(probe.Count("CollisionExit"), 0);
}

}  // namespace
