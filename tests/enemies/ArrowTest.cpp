/*
 * Tests an arrow that flies along x, and above all the rule that arms it: leaving a Ground block
 * sets canBeDestroyed, and after that the next Player or Ground block stops it. The fixture builds
 * the blocks and a weightless arrow with a trigger box, so overlaps are reported without pushing.
 * A table of flights runs through one parameterised test, while single tests cover rotation, a
 * motionless arrow and a disabled one. A hit marks the arrow destroyed and sets an animator
 * trigger at once; the object itself goes later, through an event in the hit animation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "OneShotAnimation.h"
#include "enemies/Arrow.h"
#include "enemies/EnemiesTypes.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// In seconds, so about 15 frames at 60 a second. The flight test looks shortly before and shortly
// after that moment.
constexpr float kHitLength = 0.25f;

class ArrowScene : public testing_support::EngineFixture {
protected:
    ArrowScene() {
        engine::Physics::SetGravity({0, -9.81f});
        RegisterEnemiesTypes(engine().System<engine::TypeRegistry>());
    }

    // An upright block: walls are "Ground", the player's body is "Player".
    engine::GameObject& Block(float x, const std::string& tag, Vec2 size = {1, 4}) {
        engine::GameObject& go = Object(tag);
        go.tag = tag;
        go.SetPosition({x, 0});
        // No Rigidbody is added, so a block stays where it is put; a test that wants it to move
        // adds one itself.
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }

    // As scenes set arrows up: a weightless body that feels the walls, a trigger box,
    // and a hit animation whose event removes it (unless asked to keep it).
    Arrow& MakeArrow(float x, float speed, bool removedByItsHit = true) {
        engine::GameObject& go = Object("Arrow");
        go.tag = "Hazard";
        go.SetPosition({x, 0});
        go.AddComponent<engine::Rigidbody>().SetGravityScale(0);
        go.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.2f});
        go.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        auto& animator = go.AddComponent<engine::Animator>();
        // Without the controller no event removes the arrow, so it outlives its hit and can be hit
        // again.
        if (removedByItsHit)
            animator.SetController(enemies_testing::OneShotAnimation("hasHitWall", kHitLength, "DestroyMe"));
        Arrow& arrow = go.AddComponent<Arrow>();
        arrow.speed = speed;
        arrow.canBeDestroyed = true;  // a scene value; the arrow clears it at start
        return arrow;
    }

    // Counts in the trigger history and not the trigger's present state, so repeated hits add up.
    static int Hits(const Arrow& arrow) {
        const auto& h = arrow.gameObject().GetComponent<engine::Animator>()->TriggerHistory();
        return static_cast<int>(std::count(h.begin(), h.end(), std::string("hasHitWall")));
    }
};

struct FlightCase {
    const char* name;
    float start;
    float speed;
    std::vector<std::pair<float, const char*>> blocks;  // x and tag
    // Empty when no block may stop the arrow, which must then still be flying after all 180
    // frames.
    std::optional<float> stopsAt;                       // x of the block that stops it
};

class ArrowFlight : public ArrowScene, public testing::WithParamInterface<FlightCase> {};

TEST_P(ArrowFlight, IsArmedByLeavingGroundAndStopsAtTheNextPlayerOrGround) {
    const FlightCase& c = GetParam();
    for (const auto& [x, tag] : c.blocks) Block(x, tag);
    Arrow& arrow = MakeArrow(c.start, c.speed);
    // Tells whether the object still exists. That differs from arrow.IsDestroyed(), which turns
    // true at the hit while the object lives on for its animation.
    engine::Ref<engine::GameObject> object(arrow.gameObject());
    // The first frame runs the arrow's start, which clears the flag set by MakeArrow. It also
    // moves the arrow one step.
    Frames(1);
    EXPECT_FALSE(arrow.canBeDestroyed);

    // Fly for up to 3 seconds (15 units).
    const float direction = c.speed < 0 ? -1.0f : 1.0f;
    int frame = 0;
    for (; frame < 180 && !arrow.IsDestroyed(); ++frame) {
        const float before = arrow.gameObject().Position().x;
        Frames(1);
        // The frame of the hit is left out, since the arrow need not cover a full step in it. At
        // speed 6 a step is 0.1 units.
        if (!arrow.IsDestroyed()) {
            ASSERT_NEAR(arrow.gameObject().Position().x - before, c.speed * kFrame, 1e-4f);
        }
    }
    if (!c.stopsAt) {
        EXPECT_FALSE(arrow.IsDestroyed());
        EXPECT_EQ(Hits(arrow), 0);
        // The extra 1 is the frame run before the loop: from 0 at speed 6, 181 frames lead to
        // 18.1.
        EXPECT_NEAR(arrow.gameObject().Position().x, c.start + c.speed * (frame + 1) * kFrame, 1e-3f);
        return;
    }
    ASSERT_TRUE(arrow.IsDestroyed()) << "it flew on to " << arrow.gameObject().Position().x;
    EXPECT_TRUE(arrow.canBeDestroyed);
    EXPECT_EQ(Hits(arrow), 1);
    // Its front touched the block's face (0.5 + 0.25 from the centres) a step or two before.
    const float stoppedAt = arrow.gameObject().Position().x;
    // For a block at 5 hit from the left this is 4.25; for one at -5 hit from the right it is
    // -4.25. Multiplying by direction below makes the overshoot positive both ways, and at speed 6
    // it may reach 0.3.
    const float touching = *c.stopsAt - direction * 0.75f;
    EXPECT_GE((stoppedAt - touching) * direction, 0.0f);
    EXPECT_LE((stoppedAt - touching) * direction, 3 * std::abs(c.speed) * kFrame);

    // It stays stopped through its hit, whose event removes it.
    Frames(static_cast<int>(kHitLength / kFrame) - 2);
    // Must come before the next line, which reads the arrow's position through its object.
    ASSERT_TRUE(object);
    EXPECT_EQ(arrow.gameObject().Position().x, stoppedAt);
    Frames(4);
    EXPECT_FALSE(object) << "the hit animation's event removed it";
}

// An arrow starting at 0 begins inside the wall there and is armed once its centre passes 0.75,
// where its back clears the face. One starting at -3 has to enter and leave that wall first. Each
// case's name becomes part of its test's name, so names must be unique and plain letters or
// digits.
INSTANTIATE_TEST_SUITE_P(
    Flights, ArrowFlight,
    testing::Values(
        FlightCase{"ShotFromAWallStopsAtThePlayer", 0, 6, {{0, "Ground"}, {5, "Player"}}, 5.0f},
        FlightCase{"ShotFromAWallStopsAtTheNextWall", 0, 6, {{0, "Ground"}, {5, "Ground"}}, 5.0f},
        FlightCase{"FliesTowardMinusXWhenItsSpeedIsNegative", 0, -6, {{0, "Ground"}, {-5, "Player"}}, -5.0f},
        FlightCase{"StartingClearItPassesTheFirstWallAndStopsAtTheNext", -3, 6, {{0, "Ground"}, {5, "Player"}}, 5.0f},
        FlightCase{"UnarmedAPlayerDoesNotStopIt", -3, 6, {{0, "Player"}, {3, "Ground"}, {6, "Player"}}, 6.0f},
        FlightCase{"OtherTagsNeverStopIt", 0, 6, {{0, "Ground"}, {3, "Hazard"}, {6, "Enemy"}}, std::nullopt},
        FlightCase{"WithoutAnyGroundItFliesOnForEver", 0, 6, {{3, "Player"}, {6, "Player"}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowScene, FliesAlongWorldXWhateverItsRotationAndScale) {
    Arrow& arrow = MakeArrow(0, 6);
    // Movement along the arrow's own axes would show up here: the quarter turn would send it along
    // y, and the negative scale could flip it.
    arrow.gameObject().SetRotation(90);
    arrow.gameObject().SetLocalScale({-2, 1, 1});
    arrow.gameObject().SetPosition({0, 1, 3});
    Frames(60);
    const Vec3 at = arrow.gameObject().Position();
    EXPECT_NEAR(at.x, 6.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);
    EXPECT_EQ(at.z, 3.0f);
}

TEST_F(ArrowScene, AStillArrowIsArmedByGroundPassingOverItAndStoppedByAPlayerTouchingIt) {
    // Speed 0 leaves all movement to the other bodies, and without a hit animation the arrow stays
    // for a second touch.
    Arrow& arrow = MakeArrow(0, 0, false);
    // A player's body passes through first, before anything armed it: nothing.
    engine::GameObject& body = Block(-2, "Player", {0.5f, 0.5f});
    auto& bodyMotion = body.AddComponent<engine::Rigidbody>();
    bodyMotion.SetGravityScale(0);
    bodyMotion.SetVelocity({4, 0});
    Frames(60);
    // At 4 units a second the body has gone from -2 to about 2. It is parked there, clear of the
    // slab that falls at x = 0.
    bodyMotion.SetVelocity({0, 0});
    ASSERT_GT(body.Position().x, 1.0f) << "it has passed the arrow";
    EXPECT_FALSE(arrow.IsDestroyed());
    EXPECT_FALSE(arrow.canBeDestroyed);

    // A ground slab falls through it: armed when it leaves, not stopped by its entering.
    engine::GameObject& slab = Block(0, "Ground", {0.5f, 0.5f});
    // Starts above the arrow's box and ends near y = -2, so it both enters and leaves within the
    // 60 frames.
    slab.SetPosition({0, 2});
    slab.AddComponent<engine::Rigidbody>().SetGravityScale(0);
    slab.GetComponent<engine::Rigidbody>()->SetVelocity({0, -4});
    Frames(60);
    ASSERT_LT(slab.Position().y, -1.0f);
    EXPECT_TRUE(arrow.canBeDestroyed);
    EXPECT_FALSE(arrow.IsDestroyed());

    // The player's body comes back through it.
    bodyMotion.SetVelocity({-4, 0});
    Frames(60);
    EXPECT_TRUE(arrow.IsDestroyed());
    EXPECT_EQ(Hits(arrow), 1);
    EXPECT_EQ(arrow.gameObject().Position(), (Vec3{0, 0, 0})) << "it never moves";

    // Touched again, it plays its hit again and stays.
    bodyMotion.SetVelocity({4, 0});
    // The body is back near -2 by now, so this sends it through the arrow once more.
    Frames(60);
    EXPECT_EQ(Hits(arrow), 2);
    EXPECT_EQ(arrow.gameObject().Position(), (Vec3{0, 0, 0}));
}

TEST_F(ArrowScene, ASwitchedOffArrowHangsWhereItIs) {
    Arrow& arrow = MakeArrow(0, 6);
    // Lets the arrow get under way first, so the check covers stopping in mid-flight and not
    // merely failing to start.
    Frames(10);
    arrow.SetEnabled(false);
    const Vec3 at = arrow.gameObject().Position();
    Frames(30);
    EXPECT_EQ(arrow.gameObject().Position(), at);
}

}  // namespace
