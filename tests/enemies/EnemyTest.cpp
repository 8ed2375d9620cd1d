/*
 * Tests the walking enemy: it patrols by writing its speed into its body's horizontal velocity,
 * turns at contacts with "Ground", and on Die switches its collider off, signals its Animator and
 * plays a sound. The Walker fixture builds a floating enemy and keeps pointers to its body and
 * Animator for the checks. Time passes in steps of 0.02 s, so distances follow from speed times
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "enemies/EnemiesTypes.h"
#include "enemies/Enemy.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;

class Walker : public testing_support::EngineFixture {
protected:
    Walker() {
        sound_test::PlaceSoundService(engine(), {sound_test::MakeSound("MainTheme", true, 0.5f, true),
                                                 sound_test::MakeSound("EnemyDead", false, 1.0f, false, 0.5f)});
        engine::Physics::SetGravity({0, -9.81f});
    }

    // A floating walker whose trigger box feels the walls it walks into.
    Enemy& Make(float moveSpeed, bool moving, engine::Vec2 startVelocity = {}) {
        engine::GameObject& go = Object("Walker");
        go.tag = "Enemy";
        body = &go.AddComponent<engine::Rigidbody>();
        // Without gravity the vertical velocity stays as the test set it, so a change in it could
        // come only from the walker's own code.
        body->SetGravityScale(0);
        body->SetVelocity(startVelocity);
        // A trigger feels a wall without being pushed back by it, so a turn has to come from the
        // enemy changing its speed.
        go.AddComponent<engine::BoxCollider>().SetTrigger(true);
        animator = &go.AddComponent<engine::Animator>();
        auto& walker = go.AddComponent<Enemy>();
        walker.moveSpeed = moveSpeed;
        walker.movingEnemy = moving;
        walker.bounceSpeed = 1100.0f;
        return walker;
    }

    // A wall is 1 wide, so one at x = 3 has its near face at 2.5. Its height of 40 keeps it in
    // reach of a walker that drifts downwards.
    engine::GameObject& Wall(float x, const std::string& tag = "Ground") {
        engine::GameObject& go = Object("Wall");
        go.tag = tag;
        go.SetPosition({x, 0});
        go.AddComponent<engine::BoxCollider>().SetSize({1, 40});
        return go;
    }

    // Both pointers are null until Make runs and then belong to the walker made last; the engine's
    // objects own what they point to.
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(Walker, PatrolsBetweenGroundWallsAtItsOwnSpeedKeepingItsVerticalMotion) {
    Wall(-3);
    Wall(3);
    Enemy& walker = Make(2.0f, true, {0, -0.25f});
    // A turn shows as a change of moveSpeed's sign. The 400 frames cover 16 units, with turns
    // after about 2, 6, 10 and 14 of them, which gives the four expected below.
    int turns = 0;
    float lastSpeed = walker.moveSpeed, minX = 0, maxX = 0;
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1, kStep);
        if (walker.moveSpeed != lastSpeed) ++turns;
        lastSpeed = walker.moveSpeed;
        ASSERT_FLOAT_EQ(std::abs(walker.moveSpeed), 2.0f);
        ASSERT_FLOAT_EQ(body->Velocity().x, walker.moveSpeed) << "frame " << frame;
        ASSERT_FLOAT_EQ(body->Velocity().y, -0.25f);
        const float x = walker.gameObject().Position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    // Eight seconds at 2 units/s, turning 2 units to either side of the middle.
    EXPECT_GE(turns, 4);
    // The walker moves 0.04 units a step and turns after the contact has begun, so it overshoots 2
    // a little; the bounds allow for that.
    EXPECT_GT(maxX, 1.8f);
    EXPECT_LT(maxX, 2.3f);
    EXPECT_LT(minX, -1.8f);
    EXPECT_GT(minX, -2.3f);
}

TEST_F(Walker, APatrolWritesItsSpeedOverAnyOtherVelocityInTheNextFrame) {
    Enemy& walker = Make(1.5f, true, {0, 0.5f});
    // The first frames let the patrol replace the starting x of 0 before the knocks begin.
    Frames(2, kStep);
    ASSERT_FLOAT_EQ(body->Velocity().x, 1.5f);
    // Knocks between frames, then the same velocity it already walks at.
    for (const engine::Vec2 knock : {engine::Vec2{-3, 0.5f}, engine::Vec2{0, 0.5f}, engine::Vec2{1.5f, 2}}) {
        body->SetVelocity(knock);
        Frames(1, kStep);
        EXPECT_FLOAT_EQ(body->Velocity().x, walker.moveSpeed) << knock.x << ", " << knock.y;
        EXPECT_FLOAT_EQ(body->Velocity().y, knock.y) << "vertical motion stays with physics";
    }
}

// Each "Ground" contact negates the speed, so the number of walls decides the sign: two walls take
// 3 to -3 and back to 3. The tag must match in case, so "ground" turns nothing.
struct TurnCase {
    const char* tag;
    int walls;  // all at the same place, so their contacts begin in the same step
    float expectedSpeed;
};

class WalkerTurns : public Walker, public testing::WithParamInterface<TurnCase> {};

TEST_P(WalkerTurns, AStandingWalkerTurnsAtEachGroundContactButNeverMovesItself) {
    const TurnCase& c = GetParam();
    for (int i = 0; i < c.walls; ++i) Wall(1.5f, c.tag);
    // Pushed by something else through the walls.
    Enemy& walker = Make(3.0f, false, {2.0f, 0});
    // 100 frames at 2 units a second carry the walker 4 units, clear of the walls. One wall still
    // gives one turn, so leaving a wall does not count.
    Frames(100, kStep);
    EXPECT_FLOAT_EQ(walker.moveSpeed, c.expectedSpeed);
    EXPECT_FLOAT_EQ(body->Velocity().x, 2.0f);
    EXPECT_GT(walker.gameObject().Position().x, 3.0f) << "it passed the walls";
}

INSTANTIATE_TEST_SUITE_P(Contacts, WalkerTurns,
                         testing::Values(TurnCase{"Ground", 1, -3.0f}, TurnCase{"Ground", 2, 3.0f},
                                         TurnCase{"Ground", 3, -3.0f}, TurnCase{"ground", 1, 3.0f},
                                         TurnCase{"Hazard", 1, 3.0f}));

TEST_F(Walker, AStompedWalkerStaysWithItsColliderOffAndKeepsPatrolling) {
    Wall(-3);
    Wall(3);
    Enemy& walker = Make(-2.0f, true);
    engine::Ref<engine::GameObject> object(walker.gameObject());
    Frames(5, kStep);
    EXPECT_FLOAT_EQ(walker.GetBounceSpeed(), 1100.0f);

    walker.Die();
    auto* collider = walker.gameObject().GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_EQ(animator->TriggerHistory(), std::vector<std::string>{"isDead"});
    EXPECT_TRUE(AudioManager::instance->IsMusicPlaying("EnemyDead"));
    // These 30 frames last 0.6 s, long enough for the sound to end; a looping one would still be
    // playing.
    Frames(30, kStep);
    EXPECT_FALSE(AudioManager::instance->IsMusicPlaying("EnemyDead")) << "played once, not looped";

    // With its collider off it no longer feels the walls, and walks on past them.
    Frames(150, kStep);
    ASSERT_TRUE(object);
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FLOAT_EQ(body->Velocity().x, -2.0f);
    // After 185 frames at -2 the walker is near -7.4, well beyond the wall at -3 that would have
    // turned it.
    EXPECT_LT(walker.gameObject().Position().x, -4.0f);
}

TEST_F(Walker, DiesWithoutASoundServiceToo) {
    engine().Destroy(AudioManager::instance->gameObject());
    Enemy& walker = Make(1.0f, true);
    // The destroyed service is gone after a frame, and instance then tests false, which is the
    // state Die has to cope with.
    Frames(1, kStep);
    ASSERT_FALSE(AudioManager::instance);
    RegisterEnemiesTypes(engine().System<engine::TypeRegistry>());
    // Die is reached by name here, so the enemies' types are registered first; the result tells
    // whether the call was made.
    ASSERT_TRUE(engine().System<engine::TypeRegistry>().Invoke(walker, "Die", {}));
    EXPECT_FALSE(walker.gameObject().GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_EQ(animator->TriggerHistory(), std::vector<std::string>{"isDead"});
}

}  // namespace
