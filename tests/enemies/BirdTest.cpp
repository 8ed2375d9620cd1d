/*
 * Checks that a bird draws its flight direction from the engine's seed at start, faces the way it
 * will fly and rests until a collider touches it. BirdDraw builds its own engine for a chosen
 * seed, while BirdScene uses the fixture's engine and drops crates to cause the touch. The scene
 * tests then follow the bird's position over the frames and read the take-off trigger from its
 * Animator.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/Bird.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using engine::Vec2;
using engine::Vec3;

namespace {

Bird& MakeBird(engine::Engine& e, Vec3 at) {
    engine::GameObject& go = e.CreateObject("Bird");
    go.SetPosition(at);
    // The height of 2 differs from the other axes, so the facing check also shows that a turn
    // changes the sign of x and leaves y alone.
    go.SetLocalScale({1, 2, 1});
    go.AddComponent<engine::BoxCollider>().SetTrigger(true);
    go.AddComponent<engine::Animator>();
    Bird& bird = go.AddComponent<Bird>();
    bird.flyDirection = {100, 100};  // a scene value, drawn over at start
    return bird;
}

// Both pairs come from one engine with one seed, so they are tied to the order in which the test
// makes its two birds.
struct DrawCase {
    std::uint32_t seed;
    Vec2 first, second;  // the first two birds' directions
};

class BirdDraw : public testing::TestWithParam<DrawCase> {};

// The engine's seed decides every bird's direction: the same seed, the same flight.
TEST_P(BirdDraw, TheSeedPinsEachBirdsDirectionAndFacing) {
    const DrawCase& c = GetParam();
    engine::Engine::Settings settings;
    settings.randomSeed = c.seed;
    engine::Engine e(settings);
    Bird& first = MakeBird(e, {0, 0});
    Bird& second = MakeBird(e, {5, 0});
    // One frame is enough for both birds to start and draw; before it flyDirection still holds
    // 100, 100.
    e.RunFrames(1, 1.0f / 60);
    EXPECT_FLOAT_EQ(first.flyDirection.x, c.first.x);
    EXPECT_FLOAT_EQ(first.flyDirection.y, c.first.y);
    EXPECT_FLOAT_EQ(second.flyDirection.x, c.second.x);
    EXPECT_FLOAT_EQ(second.flyDirection.y, c.second.y);
    for (const Bird* b : {&first, &second}) {
        // With seed 1 the first bird draws x = -1.71, so its scale must be {-1, 2, 1}; the second
        // case of seed 42 flips likewise at x = -0.52.
        EXPECT_EQ(b->gameObject().LocalScale(), (Vec3{b->flyDirection.x < 0 ? -1.0f : 1.0f, 2, 1}));
        EXPECT_EQ(b->gameObject().Position().xy(), (Vec2{b == &first ? 0.0f : 5.0f, 0})) << "at rest";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BirdDraw,
                         testing::Values(DrawCase{1, {-1.71063578f, 6.25106859f}, {-4.71056175f, 6.37503242f}},
                                         DrawCase{42, {2.6155827f, 6.25426197f}, {-0.518845081f, 5.7984004f}},
                                         DrawCase{7, {-2.0349834f, 7.93457603f}, {-0.900944829f, 7.6620903f}}));

class BirdScene : public testing_support::EngineFixture {
protected:
    BirdScene() { engine::Physics::SetGravity({0, -9.81f}); }

    // A box that falls onto the bird: any collider makes it fly, whatever its tag.
    engine::GameObject& DropBox(Vec2 at) {
        engine::GameObject& go = Object("Crate");
        go.SetPosition(at);
        go.AddComponent<engine::Rigidbody>();
        go.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f});
        return go;
    }
    // Reading the trigger also clears it, so a call reports a signal raised since the previous
    // call. The bird needs the Animator that MakeBird adds, as the pointer is used unchecked.
    bool TakeOffSignalled(Bird& bird) {
        auto* a = bird.gameObject().GetComponent<engine::Animator>();
        const bool set = a->IsTriggerSet("isFlying");
        a->ResetTrigger("isFlying");
        return set;
    }
};

TEST_F(BirdScene, DrawsWithinItsRangesEveryTime) {
    for (int i = 0; i < 300; ++i) MakeBird(engine(), {float(i), 0});
    Frames(1);
    bool left = false, right = false;
    engine().ForEachObjectOfType<Bird>([&](Bird& b) {
        const Vec2 d = b.flyDirection;
        EXPECT_GE(d.x, -5.0f);
        EXPECT_LE(d.x, 5.0f);
        EXPECT_GE(d.y, 5.0f);
        EXPECT_LE(d.y, 8.0f);
        EXPECT_EQ(b.gameObject().LocalScale().x, d.x < 0 ? -1.0f : 1.0f);
        (d.x < 0 ? left : right) = true;
    });
    EXPECT_TRUE(left && right);
}

TEST_F(BirdScene, RestsUntilTouchedThenFliesAwayForGood) {
    Bird& bird = MakeBird(engine(), {0, 0, 2});
    Frames(10);
    EXPECT_FALSE(bird.IsFlying());
    EXPECT_EQ(bird.gameObject().Position(), (Vec3{0, 0, 2}));
    EXPECT_FALSE(TakeOffSignalled(bird));

    DropBox({0, 1.5f});
    int frames = 0;
    // Falling 1.5 units takes about 0.55 s, or 33 frames, so the limit of 120 just keeps a bird
    // that is not touched from looping forever.
    while (!bird.IsFlying() && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(bird.IsFlying());
    EXPECT_TRUE(TakeOffSignalled(bird));
    const Vec2 direction = bird.flyDirection;

    // flyDirection units per second from then on; its depth stays.
    for (int frame = 0; frame < 240; ++frame) {
        const Vec3 before = bird.gameObject().Position();
        Frames(1);
        const Vec3 after = bird.gameObject().Position();
        ASSERT_NEAR(after.x - before.x, direction.x * kFrame, 1e-4f);
        ASSERT_NEAR(after.y - before.y, direction.y * kFrame, 1e-4f);
        ASSERT_EQ(after.z, 2.0f);
    }
    // 240 frames are four seconds, and the slowest climb of 5 units a second gives 20 units; 0.1
    // is left for rounding.
    EXPECT_GT(bird.gameObject().Position().y, 4 * 5.0f - 0.1f) << "four seconds at 5 to 8 units a second";
    EXPECT_FALSE(TakeOffSignalled(bird)) << "signalled once, at the touch";
}

TEST_F(BirdScene, ALaterTouchSignalsTakeOffAgainAndKeepsTheDirection) {
    // A bird that flies sideways slower than the crates fall onto it does not escape them.
    Bird& bird = MakeBird(engine(), {0, 0});
    DropBox({0, 1.5f});
    Frames(60);
    ASSERT_TRUE(bird.IsFlying());
    TakeOffSignalled(bird);
    const Vec2 direction = bird.flyDirection;
    const Vec3 at = bird.gameObject().Position();
    // The crate starts above the point the bird reaches in half a second. By then it has fallen
    // about 1.2 of its 3 units, so the bird is right below it and still climbing.
    DropBox({at.x + direction.x * 0.5f, at.y + direction.y * 0.5f + 3});
    bool again = false;
    for (int frame = 0; frame < 90 && !again; ++frame) {
        Frames(1);
        again = TakeOffSignalled(bird);
    }
    EXPECT_TRUE(again);
    EXPECT_EQ(bird.flyDirection, direction);
    EXPECT_TRUE(bird.IsFlying());
}

TEST_F(BirdScene, ASwitchedOffBirdStopsInTheAir) {
    Bird& bird = MakeBird(engine(), {0, 0});
    DropBox({0, 1.5f});
    Frames(60);
    ASSERT_TRUE(bird.IsFlying());
    bird.SetEnabled(false);
    const Vec3 at = bird.gameObject().Position();
    // Even the slowest climb would cover 2.5 units in these 30 frames, so an unchanged position
    // shows that the enabled component does the moving.
    Frames(30);
    EXPECT_EQ(bird.gameObject().Position(), at);
}

}  // namespace
