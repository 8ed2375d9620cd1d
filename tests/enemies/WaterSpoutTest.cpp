#include <gtest/gtest.h>

#include <string>

#include "OneShotAnimation.h"
#include "enemies/Accid.h"
#include "enemies/AccidSpawner.h"
#include "enemies/EnemiesTypes.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Frames of 1/64 s keep the countdown's sums exact.
constexpr float kExact = 1.0f / 64.0f;
constexpr float kPrepareLength = 0.5f;
constexpr float kJetSpeed = 10;

class WaterSpout : public testing_support::EngineFixture {
protected:
    WaterSpout() {
        engine::Physics::SetGravity({0, -9.81f});
        RegisterEnemiesTypes(engine().System<engine::TypeRegistry>());
    }

    struct Spout {
        AccidSpawner* pool = nullptr;
        Accid* jet = nullptr;
        engine::Animator* animation = nullptr;
        engine::Rigidbody* jetBody = nullptr;
    };

    // A pool whose trigger (2 × 1, centred on it) holds the lower half of its
    // parked jet (0.5 × 1, centred 0.5 above the pool), as scenes set them up.
    // Its prepare animation's event at the end calls Shoot, unless it has none.
    Spout MakeSpout(float x, float shootingInterval, bool hasShot = false, bool withPrepare = true,
                    Vec2 jetOffset = {0, 0.5f}) {
        engine::GameObject& pool = Object("Pool");
        pool.SetPosition({x, 0});
        pool.AddComponent<engine::BoxCollider>().SetSize({2, 1});
        pool.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        auto& animation = pool.AddComponent<engine::Animator>();
        if (withPrepare)
            animation.SetController(enemies_testing::OneShotAnimation("isPreparing", kPrepareLength, "Shoot"));
        auto& spawner = pool.AddComponent<AccidSpawner>();
        spawner.shootingInterval = shootingInterval;
        spawner.hasShot = hasShot;

        engine::GameObject& jet = engine().CreateObject("Jet", &pool);
        jet.tag = "Hazard";
        jet.SetLocalPosition(jetOffset);
        jet.SetLocalScale({1, -1, 1});
        auto& body = jet.AddComponent<engine::Rigidbody>();
        body.SetGravityScale(0);
        jet.AddComponent<engine::BoxCollider>().SetSize({0.5f, 1});
        auto& accid = jet.AddComponent<Accid>();
        accid.speed = kJetSpeed;
        return {&spawner, &accid, &animation, &body};
    }

    // Steps single frames until the pool starts its prepare animation; returns the
    // number of frames stepped, or 0 if it did not within the limit.
    static int FramesToPrepare(WaterSpout& scene, const Spout& s, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            s.animation->ResetTrigger("isPreparing");
            scene.Frames(1, kExact);
            if (s.animation->IsTriggerSet("isPreparing") || s.animation->CurrentState() == "OneShot") return frame;
        }
        return 0;
    }
    static int Count(const engine::Animator& a, const char* trigger) {
        const auto& h = a.TriggerHistory();
        return static_cast<int>(std::count(h.begin(), h.end(), std::string(trigger)));
    }
};

TEST_F(WaterSpout, CountsDownPreparesShootsAndReopensWhenTheJetFallsBack) {
    const Spout s = MakeSpout(0, 3);
    // 129 frames take the countdown from 3 to just under 1; the 130th prepares.
    ASSERT_EQ(FramesToPrepare(*this, s, 400), 130);
    EXPECT_TRUE(s.pool->hasShot);
    EXPECT_EQ(s.pool->timer, 3.0f) << "reloaded and held";
    const Vec3 parked = s.jet->gameObject().Position();
    EXPECT_EQ(parked, (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(s.jet->gameObject().LocalScale().y, 1.0f) << "at rest before its first shot it points up";

    // The prepare animation's event shoots the jet straight up.
    Frames(static_cast<int>(kPrepareLength / kExact) + 1, kExact);
    EXPECT_GT(s.jetBody->Velocity().y, 0);
    EXPECT_EQ(s.jetBody->GravityScale(), 1.0f);
    EXPECT_EQ(s.pool->timer, 3.0f);

    // Up, pointing up; then down, pointing down; the countdown held all along.
    float highest = 0;
    int framesUp = 0;
    const int hitsBefore = Count(*s.animation, "hitWater");
    while (Count(*s.animation, "hitWater") == hitsBefore && framesUp < 400) {
        Frames(1, kExact);
        ++framesUp;
        highest = std::max(highest, s.jet->gameObject().Position().y);
        ASSERT_EQ(s.jet->gameObject().LocalScale().y, s.jetBody->Velocity().y >= 0 ? 1.0f : -1.0f);
        ASSERT_EQ(s.jet->gameObject().Position().x, 0.0f);
        if (Count(*s.animation, "hitWater") == hitsBefore) {
            ASSERT_EQ(s.pool->timer, 3.0f);
        }
    }
    ASSERT_EQ(Count(*s.animation, "hitWater"), hitsBefore + 1) << "it fell back into the pool";
    EXPECT_NEAR(highest, 0.5f + kJetSpeed * kJetSpeed / (2 * 9.81f), 0.3f);
    EXPECT_NEAR(framesUp * kExact, 2 * kJetSpeed / 9.81f, 0.15f);
    EXPECT_FALSE(s.pool->hasShot);

    // Parked at its start height, weightless, pointing down with its speed kept.
    Frames(30, kExact);
    EXPECT_EQ(s.jet->gameObject().Position(), parked);
    EXPECT_EQ(s.jetBody->GravityScale(), 0.0f);
    EXPECT_LT(s.jetBody->Velocity().y, -kJetSpeed * 0.9f);
    EXPECT_EQ(s.jet->gameObject().LocalScale(), (Vec3{1, -1, 1}));

    // The next prepare comes shootingInterval - 1 seconds after the jet re-entered:
    // 130 frames again, counting the frame of its return, whose step counted down.
    const int next = FramesToPrepare(*this, s, 400);
    EXPECT_EQ(1 + 30 + next, 130);
}

TEST_F(WaterSpout, AnIntervalUnderOneSecondPreparesEveryFrameAndNeverCountsDown) {
    const Spout s = MakeSpout(0, 0.5f, false, false);
    for (int frame = 0; frame < 20; ++frame) {
        s.animation->ResetTrigger("isPreparing");
        Frames(1, kExact);
        ASSERT_TRUE(s.animation->IsTriggerSet("isPreparing")) << "frame " << frame;
        ASSERT_EQ(s.pool->timer, 0.5f);
        ASSERT_TRUE(s.pool->hasShot);
    }
}

TEST_F(WaterSpout, AJetThatNeverFallsBackHoldsTheCountdownForGood) {
    const Spout s = MakeSpout(0, 2);
    ASSERT_GT(FramesToPrepare(*this, s, 200), 0);
    Frames(static_cast<int>(kPrepareLength / kExact) + 1, kExact);
    ASSERT_GT(s.jetBody->Velocity().y, 0);
    s.jet->gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(FramesToPrepare(*this, s, 640), 0) << "ten seconds without a new prepare";
    EXPECT_EQ(s.pool->timer, 2.0f);
    EXPECT_EQ(s.jet->gameObject().Position(), (Vec3{0, 0.5f, 0})) << "it parked all the same";
}

TEST_F(WaterSpout, AnotherPoolsJetFallingInReopensTheCountdown) {
    // This pool's own jet stands aside and never comes back to it, so its
    // countdown holds after its first shot; a second pool's jet stands in it.
    const Spout held = MakeSpout(0, 2, false, true, {3, 0.5f});
    const Spout other = MakeSpout(6, 4, false, true, {-6, 0.5f});
    ASSERT_EQ(FramesToPrepare(*this, held, 100), 66);
    Frames(64, kExact);
    ASSERT_TRUE(held.pool->hasShot);
    ASSERT_EQ(held.pool->timer, 2.0f);
    const int heldHits = Count(*held.animation, "hitWater");

    ASSERT_GT(FramesToPrepare(*this, other, 200), 0);
    for (int frame = 0; frame < 400 && Count(*held.animation, "hitWater") == heldHits; ++frame) {
        ASSERT_EQ(held.pool->timer, 2.0f);
        Frames(1, kExact);
    }
    ASSERT_EQ(Count(*held.animation, "hitWater"), heldHits + 1);
    EXPECT_FALSE(held.pool->hasShot);
    const float reopened = held.pool->timer;
    Frames(10, kExact);
    EXPECT_FLOAT_EQ(held.pool->timer, reopened - 10 * kExact) << "counting again";
    EXPECT_TRUE(other.pool->hasShot) << "its own pool saw no jet come back";
    EXPECT_EQ(other.pool->timer, 4.0f);
}

TEST_F(WaterSpout, ASwitchedOffPoolStandsStillWhileItsJetFallsBackAndParks) {
    const Spout s = MakeSpout(0, 2);
    ASSERT_GT(FramesToPrepare(*this, s, 200), 0);
    Frames(static_cast<int>(kPrepareLength / kExact) + 1, kExact);
    ASSERT_GT(s.jetBody->Velocity().y, 0) << "shot";
    s.pool->SetEnabled(false);

    Frames(320, kExact);
    EXPECT_EQ(s.jet->gameObject().Position(), (Vec3{0, 0.5f, 0})) << "the jet fell back and parked";
    EXPECT_EQ(s.jetBody->GravityScale(), 0.0f);
    EXPECT_EQ(s.pool->timer, 2.0f) << "the countdown stands";
    EXPECT_EQ(FramesToPrepare(*this, s, 320), 0);
    EXPECT_EQ(s.pool->timer, 2.0f);
}

TEST_F(WaterSpout, APoolSwitchedOffDuringItsPrepareDoesNotShoot) {
    // An animation event calls only behaviours that are switched on.
    const Spout s = MakeSpout(0, 2);
    ASSERT_GT(FramesToPrepare(*this, s, 200), 0);
    s.pool->SetEnabled(false);
    Frames(static_cast<int>(kPrepareLength / kExact) + 8, kExact);
    EXPECT_EQ(s.animation->CurrentState(), "Idle") << "the prepare animation played to its end";
    EXPECT_EQ(s.jetBody->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(s.jet->gameObject().Position(), (Vec3{0, 0.5f, 0}));
}

TEST_F(WaterSpout, APausedGameStopsThePool) {
    const Spout s = MakeSpout(0, 3);
    Frames(64, kExact);
    const float timer = s.pool->timer;
    engine().SetTimeScale(0);
    EXPECT_EQ(FramesToPrepare(*this, s, 300), 0);
    EXPECT_EQ(s.pool->timer, timer);
    engine().SetTimeScale(1);
    Frames(1, kExact);
    EXPECT_EQ(s.pool->timer, timer - kExact);
}

}  // namespace
