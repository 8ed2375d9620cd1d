#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "enemies/EnemiesTypes.h"
#include "enemies/Frog.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kGroundLayer = 8;
constexpr int kPlayerLayer = 9;
// The floor is 1 high and centred at y = -1, so its top is at -0.5, where a frog at height 0
// stands.
constexpr float kGroundTop = -0.5f;

using State = Frog::State;

class FrogScene : public testing_support::EngineFixture {
protected:
    FrogScene() {
        sound_test::PlaceSoundService(engine(), {sound_test::MakeSound("MainTheme", true, 0.5f, true),
                                                 sound_test::MakeSound("FrogJump", false, 1.0f, false, 0.2f),
                                                 sound_test::MakeSound("EnemyDead", false, 1.0f, false, 0.2f)});
        engine::Physics::SetGravity({0, -9.81f});
        Block({0, -1}, {60, 1}, kGroundLayer);
    }

    engine::GameObject& Block(engine::Vec2 at, engine::Vec2 size, int layer, const std::string& tag = "Ground") {
        engine::GameObject& go = Object(tag);
        go.tag = tag;
        go.SetLayer(layer);
        go.SetPosition(at);
        go.AddComponent<engine::BoxCollider>().SetSize(size);
        return go;
    }

    // A thin stand-in for the player: only the frog's box cast looks for it.
    engine::GameObject& PlayerAt(engine::Vec2 at) {
        engine::GameObject& go = Block(at, {0.1f, 1}, kPlayerLayer, "Player");
        // Being a trigger, the player does not block the frog, which can hop right through it.
        go.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        return go;
    }

    engine::GameObject& Hazard(engine::Vec2 at, const std::string& tag = "Hazard") {
        // Layer 0 is in neither of the frog's masks, so a hazard is not taken for ground, a wall
        // or the player; it acts by contact alone.
        engine::GameObject& go = Block(at, {0.5f, 0.5f}, 0, tag);
        go.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        return go;
    }

    // The fields are set before the frog's first frame. A jumpDistance of 0 makes it hop on the
    // spot, and a low gravityScale keeps it in the air for longer than the time between hops.
    Frog& Make(float jumpHeight, float jumpDistance, float timer = 0, float gravityScale = 1) {
        engine::GameObject& go = Object("Frog");
        go.tag = "Enemy";
        body = &go.AddComponent<engine::Rigidbody>();
        body->SetGravityScale(gravityScale);
        go.AddComponent<engine::BoxCollider>();
        animator = &go.AddComponent<engine::Animator>();
        frog = &go.AddComponent<Frog>();
        frog->jumpHeight = jumpHeight;
        frog->jumpDistance = jumpDistance;
        frog->playerLayer = engine::LayerMask::Of(kPlayerLayer);
        frog->groundLayer = engine::LayerMask::Of(kGroundLayer);
        frog->timer = timer;
        return *frog;
    }

    // One physics step; true when the frog was launched in it (only a hop raises
    // the vertical speed to about the hop's height).
    bool StepHops() {
        // With a height of 3, a hop leaves the speed near 2.8 after a step of gravity, above the
        // limit of 2.5. Landing also raises the speed, but just to about 0, so the test needs a
        // jumpHeight well above 0.5.
        const float before = body->Velocity().y;
        Frames(1, kStep);
        const float after = body->Velocity().y;
        return after > before + 0.01f && after > frog->jumpHeight - 0.5f;
    }

    // Steps until the next hop; returns its step number counted from 1, or 0.
    int StepsToHop(int limit) {
        // Counting starts anew with each call and stops in the step of the hop, so a second call
        // returns the gap between two hops.
        for (int step = 1; step <= limit; ++step)
            if (StepHops()) return step;
        return 0;
    }

    float FacingScale() const { return frog->gameObject().LocalScale().x; }
    // The history keeps repeated triggers, so it can tell a second death from the first, which a
    // flag that is set or not could not.
    long DeadTriggers() const {
        const auto& h = animator->TriggerHistory();
        return std::count(h.begin(), h.end(), std::string("isDead"));
    }

    // These point to the frog made last and are null before Make; they must not be used once its
    // object is removed.
    Frog* frog = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(FrogScene, SitsStillWhileThePlayerIsFarAway) {
    PlayerAt({8, 0});
    Make(3, 2, 0.25f);
    EXPECT_EQ(StepsToHop(100), 0);
    EXPECT_FALSE(frog->IsCharging());
    EXPECT_EQ(frog->MyState(), State::Idle);
    EXPECT_TRUE(animator->GetBool("isIdle"));
    EXPECT_FLOAT_EQ(frog->timer, 0.25f) << "the timer stands still while the frog waits";
    EXPECT_FLOAT_EQ(FacingScale(), 1.0f);
}

struct SightCase {
    float x, y;
    bool charges;
};

class FrogSight : public FrogScene, public testing::WithParamInterface<SightCase> {};

TEST_P(FrogSight, SeesSixUnitsToEitherSideAndATenthMoreToTheLeftAtItsOwnHeight) {
    const SightCase& c = GetParam();
    PlayerAt({c.x, c.y});
    Make(3, 2);
    Frames(1, kStep);
    EXPECT_EQ(frog->IsCharging(), c.charges);
}

INSTANTIATE_TEST_SUITE_P(Positions, FrogSight,
                         testing::Values(SightCase{5.9f, 0, true}, SightCase{6.07f, 0, false},
                                         SightCase{-6.07f, 0, true}, SightCase{-6.3f, 0, false},
                                         SightCase{3, 0.8f, true}, SightCase{3, 1.2f, false},
                                         SightCase{-3, -1.2f, false}));

// A scale of 1 faces left and -1 faces right, so the hop's x has the opposite sign to the scale.
struct FacingCase {
    float playerX;
    float scale;
    float hopX;
};

class FrogFacing : public FrogScene, public testing::WithParamInterface<FacingCase> {};

TEST_P(FrogFacing, TurnsToThePlayerAndHopsTowardIt) {
    const FacingCase& c = GetParam();
    PlayerAt({c.playerX, 0});
    Make(3, 2);
    ASSERT_EQ(StepsToHop(5), 2) << "the first hop comes in the second step of charging";
    EXPECT_FLOAT_EQ(FacingScale(), c.scale);
    EXPECT_FLOAT_EQ(frog->gameObject().LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(frog->JumpVector().x, c.hopX);
    EXPECT_FLOAT_EQ(frog->JumpVector().y, 3.0f);
    EXPECT_TRUE(AudioManager::instance->IsMusicPlaying("FrogJump"));
    Frames(10, kStep);
    // Multiplying by hopX makes a move toward the player positive on both sides: x = -0.4 with
    // hopX = -2 gives 0.8.
    EXPECT_GT(frog->gameObject().Position().x * c.hopX, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, FrogFacing,
                         testing::Values(FacingCase{-3, 1, -2}, FacingCase{3, -1, 2},
                                         // Level with the frog counts as on its left.
                                         FacingCase{0, 1, -2}));

TEST_F(FrogScene, TurnsEveryStepWhileThePlayerMovesAroundIt) {
    engine::GameObject& player = PlayerAt({-3, 0});
    // With no jumpDistance the frog stays at x = 0, so the side it faces changes through the
    // player's moves alone.
    Make(3, 0);
    Frames(3, kStep);
    EXPECT_FLOAT_EQ(FacingScale(), 1.0f);
    // A moved collider reaches the physics world with its next step.
    player.SetPosition({2, 0});
    Frames(2, kStep);
    EXPECT_FLOAT_EQ(FacingScale(), -1.0f);
    // Out of sight the frog keeps its facing and goes on charging.
    player.SetPosition({20, 0});
    Frames(2, kStep);
    EXPECT_FLOAT_EQ(FacingScale(), -1.0f);
    EXPECT_TRUE(frog->IsCharging());
    // Hops are at most 37 steps apart, so 40 steps must contain one if the frog still charges
    // without seeing the player.
    EXPECT_NE(StepsToHop(40), 0);
}

// The timer counts down in steps of 0.02 s and has to pass below zero: 3 s take 150 steps plus one
// or two, 0 is passed in time for the second step, and -1 allows a hop in the first.
struct TimingCase {
    float timer;
    int firstHopMin, firstHopMax;  // physics steps from the start of charging
};

class FrogTiming : public FrogScene, public testing::WithParamInterface<TimingCase> {};

TEST_P(FrogTiming, HopsALittleOverEverySevenTenthsOfASecond) {
    const TimingCase& c = GetParam();
    PlayerAt({-3, 0});
    Make(3, 0, c.timer);
    const int first = StepsToHop(c.firstHopMax + 5);
    EXPECT_GE(first, c.firstHopMin);
    EXPECT_LE(first, c.firstHopMax);
    // 0.7 s plus one or two steps, the next hop from the ground again.
    for (int hop = 0; hop < 3; ++hop) {
        // 0.7 s are 35 steps, and one or two more give 36 or 37. A hop at speed 3 lasts about 0.61
        // s, so the frog has landed before the next.
        const int gap = StepsToHop(60);
        EXPECT_GE(gap, 36) << "hop " << hop;
        EXPECT_LE(gap, 37) << "hop " << hop;
    }
}

INSTANTIATE_TEST_SUITE_P(StartingTimers, FrogTiming,
                         testing::Values(TimingCase{0, 2, 2}, TimingCase{3, 151, 152}, TimingCase{-1, 1, 1}));

TEST_F(FrogScene, AHopLongerThanTheIntervalIsFollowedByAnotherInMidAir) {
    PlayerAt({-3, 0});
    // At a quarter of gravity, a hop at speed 6 would last almost 5 s, so the next one is due
    // while the frog is still rising.
    Make(6, 0, 0, 0.25f);
    ASSERT_EQ(StepsToHop(5), 2);
    const int gap = StepsToHop(60);
    EXPECT_GE(gap, 36);
    EXPECT_LE(gap, 37);
    EXPECT_GT(frog->gameObject().Position().y, 2.0f);
}

TEST_F(FrogScene, ShowsEachStateOneStepAfterReachingIt) {
    PlayerAt({-3, 0});
    // High enough for its ground ray to leave the ground, back down before the next hop.
    Make(3.5f, 0);
    struct Sample {
        State state;
        float y, vy;
        bool idle, jumping, falling;
    };
    // The sample taken before the first step fills index 0, so after[n] is what holds after step
    // n.
    std::vector<Sample> after{{State::Idle, frog->gameObject().Position().y, 0, false, false, false}};
    int hop = 0;
    for (int step = 1; step <= 34; ++step) {
        // Keeps the step of the first hop; later hops leave it alone.
        if (StepHops()) hop = hop ? hop : step;
        after.push_back({frog->MyState(), frog->gameObject().Position().y, body->Velocity().y,
                         animator->GetBool("isIdle"), animator->GetBool("isJumping"), animator->GetBool("isFalling")});
    }
    ASSERT_EQ(hop, 2);
    EXPECT_EQ(after[2].state, State::Idle) << "still on the ground in the step of the hop";

    // Returns -1 when the state does not occur, which the ASSERT_GT checks below turn into a
    // failure before the result is used as an index.
    const auto firstOf = [&](State s, int from) {
        for (int i = from; i < static_cast<int>(after.size()); ++i)
            if (after[i].state == s) return i;
        return -1;
    };
    // Each step's state comes from where the frog stood at the start of that step.
    const int jumping = firstOf(State::Jumping, 1);
    ASSERT_GT(jumping, 2);
    // The ray reaches 1 unit down from the frog's centre, so it loses the ground once y is above
    // 0.5.
    EXPECT_GT(after[jumping - 1].y - 1, kGroundTop) << "its ground ray no longer reaches the ground";
    EXPECT_LE(after[jumping - 2].y - 1, kGroundTop);
    // The Animator's flags trail the state by one step: in the step that reaches Jumping they
    // still show the state before it.
    EXPECT_FALSE(after[jumping].jumping);
    EXPECT_TRUE(after[jumping + 1].jumping);
    EXPECT_FALSE(after[jumping + 1].idle);

    const int falling = firstOf(State::Falling, jumping);
    ASSERT_GT(falling, jumping);
    // Falling begins with the first step that starts with a downward speed, so the sample before
    // it is negative and the one before that is not.
    EXPECT_LT(after[falling - 1].vy, 0.0f);
    EXPECT_GE(after[falling - 2].vy, 0.0f);
    EXPECT_FALSE(after[falling].falling);
    EXPECT_TRUE(after[falling + 1].falling);
    EXPECT_FALSE(after[falling + 1].jumping);

    const int landed = firstOf(State::Idle, falling);
    ASSERT_GT(landed, falling) << "lands before its next hop";
    EXPECT_TRUE(after[landed + 1].idle);
    EXPECT_FALSE(after[landed + 1].falling);
}

TEST_F(FrogScene, StopsHoppingAtAWallWithinOneUnitInFront) {
    Block({-3.3f, 0}, {0.6f, 8}, kGroundLayer);  // its face at x = -3
    // The player is behind the wall but still in sight, because the frog's search for it uses a
    // mask without the ground layer.
    PlayerAt({-5, 0});
    Make(5, 2);
    int hops = 0, airborneStops = 0;
    for (int step = 0; step < 300; ++step) {
        hops += StepHops() ? 1 : 0;
        if (frog->IsCharging()) continue;
        ASSERT_EQ(frog->MyState(), State::Idle) << "step " << step;
        // The ground ray reaches the floor up to a height of 0.5, so above 0.6 the frog is surely
        // in the air although its state is Idle.
        airborneStops += frog->gameObject().Position().y > 0.6f ? 1 : 0;
    }
    EXPECT_GT(airborneStops, 0) << "charging also ends in mid-air";
    EXPECT_GE(hops, 1);
    EXPECT_EQ(StepsToHop(100), 0) << "no more hops once the wall is near";
    EXPECT_FALSE(frog->IsCharging());
    EXPECT_EQ(frog->MyState(), State::Idle);
    // The wall ray is 1 unit long and the wall's face is at -3, so the frog stops at -2 or nearer.
    // Its own half width of 0.5 keeps it from passing -2.5.
    const float x = frog->gameObject().Position().x;
    EXPECT_LE(x, -2.0f + 0.05f) << "the wall ray reaches the wall";
    EXPECT_GE(x, -2.5f - 0.05f) << "the frog stands in front of the wall";
}

struct WallCase {
    float wallDistance;  // from the frog's position to the wall's face
    float playerX;
    bool charges;
};

class FrogAtAWall : public FrogScene, public testing::WithParamInterface<WallCase> {};

TEST_P(FrogAtAWall, DoesNotChargeIntoAWallButTurnsAwayFromItToAPlayerBehind) {
    const WallCase& c = GetParam();
    // Half the block's width is added to the distance, so its face lies exactly wallDistance to
    // the left of the frog.
    Block({-c.wallDistance - 0.3f, 0}, {0.6f, 3}, kGroundLayer);
    PlayerAt({c.playerX, 0});
    Make(3, 2);
    const int hop = StepsToHop(10);
    EXPECT_EQ(frog->IsCharging(), c.charges);
    EXPECT_EQ(hop != 0, c.charges);
}

// At 0.7 the wall is within the 1 unit ray and stops a frog facing left, but a player on the right
// turns the ray away from it. At 1.2 the wall is out of reach, and the frog charges.
INSTANTIATE_TEST_SUITE_P(Sides, FrogAtAWall,
                         testing::Values(WallCase{0.7f, -3, false}, WallCase{0.7f, 3, true}, WallCase{1.2f, -3, true}));

struct HazardCase {
    const char* tag;
    bool kills;
};

class FrogHazards : public FrogScene, public testing::WithParamInterface<HazardCase> {};

TEST_P(FrogHazards, OnlyAHazardKillsIt) {
    const HazardCase& c = GetParam();
    // There is no player in this scene, so the frog stays where it is and meets the box that
    // overlaps it.
    Make(3, 2);
    Hazard({0.3f, 0}, c.tag);
    Frames(5, kStep);
    EXPECT_EQ(frog->IsAlive(), !c.kills);
    EXPECT_EQ(DeadTriggers(), c.kills ? 1 : 0);
    EXPECT_EQ(AudioManager::instance->IsMusicPlaying("EnemyDead"), c.kills);
    EXPECT_FLOAT_EQ(body->GravityScale(), c.kills ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tags, FrogHazards,
                         testing::Values(HazardCase{"Hazard", true}, HazardCase{"hazard", false},
                                         HazardCase{"Enemy", false}, HazardCase{"Ground", false}));

TEST_F(FrogScene, ADeadFrogHangsInTheAirTurnsToThePlayerAndDiesAgainAtEveryHazard) {
    engine::GameObject& player = PlayerAt({-3, 0});
    Make(6, 0, 0, 0.25f);
    ASSERT_EQ(StepsToHop(5), 2);
    Frames(10, kStep);
    ASSERT_EQ(frog->MyState(), State::Jumping);
    const engine::Vec3 at = frog->gameObject().Position();
    Hazard({at.x, at.y});
    Frames(3, kStep);
    ASSERT_FALSE(frog->IsAlive());
    // The height is read again because the frog went on rising until the contact killed it.
    const float y = frog->gameObject().Position().y;
    const float timer = frog->timer;

    // 60 steps are well over the usual gap of 37, so a living frog would have hopped again.
    EXPECT_EQ(StepsToHop(60), 0);
    EXPECT_EQ(body->Velocity(), (engine::Vec2{0, 0}));
    EXPECT_NEAR(frog->gameObject().Position().y, y, 1e-4f);
    EXPECT_EQ(frog->MyState(), State::Jumping);
    EXPECT_TRUE(animator->GetBool("isJumping"));
    EXPECT_FLOAT_EQ(frog->timer, timer);

    // The player is put at the frog's height, since the search covers a narrow band around the
    // frog and would miss it on the floor.
    player.SetPosition({3, y});
    Frames(2, kStep);  // a moved collider reaches the physics world with its next step
    EXPECT_FLOAT_EQ(FacingScale(), -1.0f);

    EXPECT_EQ(DeadTriggers(), 1);
    // The first hazard still overlaps the frog but has caused a single death, so a new contact is
    // needed for the second.
    Hazard({at.x, y});
    Frames(3, kStep);
    EXPECT_EQ(DeadTriggers(), 2);
}

TEST_F(FrogScene, TheEndOfItsDeathAnimationRemovesIt) {
    Make(3, 2);
    RegisterEnemiesTypes(engine().System<engine::TypeRegistry>());
    engine::Ref<engine::GameObject> object(frog->gameObject());
    Frames(1, kStep);
    // The method is called by name through the registry, which needs the types registered above;
    // the object is gone after the next frame.
    ASSERT_TRUE(engine().System<engine::TypeRegistry>().Invoke(*frog, "DestroyGO", {}));
    Frames(1, kStep);
    EXPECT_FALSE(object);
}

}  // namespace
