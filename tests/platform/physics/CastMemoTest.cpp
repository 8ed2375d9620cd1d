// A cast repeated with the very same arguments is answered from the last answer only
// while nothing that could change it has happened: each case makes one change between
// two identical casts, and the second must see it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vec2;
using BodyType = engine::Rigidbody::BodyType;

enum class Kind { Ray, Box };
constexpr int kOtherLayer = 5;  // nothing on it

// From above the block, straight down: a ray, and a 1x1 box (which meets a face half a unit sooner).
RaycastHit CastDown(Kind kind) {
    if (kind == Kind::Ray) return Physics::Raycast({0, 5}, {0, -1}, 10);
    return Physics::BoxCast({0, 5}, {1, 1}, 0, {0, -1}, 10);
}

enum class Block { Static, Kinematic, Sinking };  // Sinking: kinematic, moving down at 5 units/s

class CastMemoScene : public testing_support::PhysicsScene {
public:
    // The scene's own helpers, for the cases' changes.
    using PhysicsScene::Box;
    using PhysicsScene::Rb;
    using PhysicsScene::StaticBox;
    using PhysicsScene::Steps;
    engine::Engine& Engine() { return engine(); }

    // A 2x1 block whose top is at y = 0, right under the casts.
    engine::GameObject& MakeBlock(Block kind) {
        if (kind == Block::Static) return StaticBox("block", {0, -0.5f}, {2, 1});
        engine::GameObject& block = Body("block", {0, -0.5f}, {2, 1}, BodyType::Kinematic, 0);
        if (kind == Block::Sinking) Rb(block).SetVelocity({0, -5});
        return block;
    }
};

using Scene = CastMemoScene;

struct MemoCase {
    const char* name;
    Block block;
    std::function<void(Scene&, engine::GameObject& block)> change;
    const char* hit;    // after the change; nullptr: nothing
    float rayDistance;  // the box cast's is half a unit less
};
void PrintTo(const MemoCase& c, std::ostream* os) { *os << c.name; }

class CastMemo : public CastMemoScene, public ::testing::WithParamInterface<std::tuple<Kind, MemoCase>> {};

TEST_P(CastMemo, RepeatedCastSeesEveryChangeSinceTheLast) {
    const auto& [kind, c] = GetParam();
    engine::GameObject& block = MakeBlock(c.block);
    Steps(1);
    const float shorter = kind == Kind::Box ? 0.5f : 0.0f;
    const float before = c.block == Block::Sinking ? 5.1f : 5.0f;  // one step sunk
    const RaycastHit first = CastDown(kind);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->gameObject().name, "block");
    EXPECT_NEAR(first.distance, before - shorter, 1e-4f);
    ASSERT_EQ(CastDown(kind).collider, first.collider) << "the same cast, nothing changed";

    c.change(*this, block);

    const RaycastHit again = CastDown(kind);
    if (!c.hit) {
        EXPECT_FALSE(again) << again.collider->gameObject().name;
        return;
    }
    ASSERT_TRUE(again);
    EXPECT_EQ(again.collider->gameObject().name, c.hit);
    EXPECT_NEAR(again.distance, c.rayDistance - shorter, 1e-4f);
    EXPECT_NEAR(again.point.y, 5 - c.rayDistance, 1e-4f) << "on the face hit";
}

const MemoCase kCases[] = {
    {"Unchanged", Block::Static, [](Scene&, engine::GameObject&) {}, "block", 5},
    {"MovedByGameCode", Block::Static,
     [](Scene&, engine::GameObject& b) {
         b.SetPosition({0, -2.5f});
     },
     "block", 7},
    {"MovedAside", Block::Static,
     [](Scene&, engine::GameObject& b) {
         b.SetPosition({5, -0.5f});
     },
     nullptr, 0},
    {"BodyMovedByGameCode", Block::Kinematic,
     [](Scene&, engine::GameObject& b) {
         b.SetPosition({0, 1});
     },
     "block", 3.5f},
    {"Turned", Block::Static, [](Scene&, engine::GameObject& b) { b.SetRotation(90); }, "block", 4.5f},
    {"Scaled", Block::Static,
     [](Scene&, engine::GameObject& b) {
         b.SetLocalScale({1, 3, 1});
     },
     "block", 4},
    {"Resized", Block::Static,
     [](Scene& s, engine::GameObject& b) {
         s.Box(b).SetSize({2, 3});
     },
     "block", 4},
    {"Offset", Block::Static,
     [](Scene& s, engine::GameObject& b) {
         s.Box(b).SetOffset({0, 1});
     },
     "block", 4},
    {"SwitchedOff", Block::Static, [](Scene& s, engine::GameObject& b) { s.Box(b).SetEnabled(false); }, nullptr, 0},
    {"Deactivated", Block::Static, [](Scene&, engine::GameObject& b) { b.SetActive(false); }, nullptr, 0},
    {"Relayered", Block::Static,
     [](Scene&, engine::GameObject& b) { b.SetLayer(engine::GameObject::kIgnoreRaycastLayer); }, nullptr, 0},
    {"Destroyed", Block::Static,
     [](Scene& s, engine::GameObject& b) {
         s.Engine().Destroy(b);
         s.Steps(1);
     },
     nullptr, 0},
    {"BodyDisabled", Block::Kinematic, [](Scene& s, engine::GameObject& b) { s.Rb(b).SetEnabled(false); }, nullptr, 0},
    {"PhysicsStepTaken", Block::Sinking, [](Scene& s, engine::GameObject&) { s.Steps(1); }, "block", 5.2f},
    {"ColliderAddedAbove", Block::Static,
     [](Scene& s, engine::GameObject&) {
         s.StaticBox("lid", {0, 2}, {2, 1});
     },
     "lid", 2.5f},
    {"ColliderAddedOnTheBlock", Block::Static,
     [](Scene& s, engine::GameObject& b) {
         engine::GameObject& cap = s.Engine().CreateObject("cap");
         cap.SetParent(&b);
         cap.SetPosition({0, 0.5f});
         cap.AddComponent<engine::BoxCollider>();
     },
     "cap", 4},
};

INSTANTIATE_TEST_SUITE_P(Changes, CastMemo,
                         ::testing::Combine(::testing::Values(Kind::Ray, Kind::Box), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Kind::Ray ? "Ray" : "Box") +
                                    std::get<1>(info.param).name;
                         });

// Several casts in turn, round after round: none is given the answer of another.
TEST_F(CastMemoScene, CastsMadeInTurnEachGetTheirOwnAnswer) {
    MakeBlock(Block::Static);
    StaticBox("wall", {5, 5}, {1, 10});
    Steps(1);
    for (int round = 0; round < 3; ++round) {
        for (float x : {-0.5f, 0.0f, 0.5f, 3.0f}) {
            const RaycastHit down = Physics::Raycast({x, 5}, {0, -1}, 10);
            if (x == 3.0f) {
                EXPECT_FALSE(down) << "beside the block";
            } else {
                ASSERT_TRUE(down) << x;
                EXPECT_FLOAT_EQ(down.point.x, x);
            }
            // The same cast but for one argument is another question.
            EXPECT_FALSE(Physics::Raycast({x, 5}, {0, -1}, 4)) << "too short to reach the block";
            EXPECT_FALSE(Physics::Raycast({x, 5}, {0, -1}, 10, engine::LayerMask::Of(kOtherLayer)));
            const RaycastHit side = Physics::BoxCast({x, 5}, {1, 1}, 0, {1, 0}, 10);
            ASSERT_TRUE(side) << x;
            EXPECT_EQ(side.collider->gameObject().name, "wall");
            EXPECT_NEAR(side.distance, 4.5f - 0.5f - x, 1e-4f);
            EXPECT_FALSE(Physics::BoxCast({x, 5}, {1, 1}, 0, {1, 0}, 10, engine::LayerMask::Of(kOtherLayer)));
            const RaycastHit wider = Physics::BoxCast({x, 5}, {3, 1}, 0, {1, 0}, 10);
            ASSERT_TRUE(wider) << x;
            EXPECT_NEAR(wider.distance, 4.5f - 1.5f - x, 1e-4f);
        }
    }
}

// Casts go to the world of the engine that game code talks to: the same cast is asked of
// an engine made while another lives, then of the first again once it is gone, round after
// round (each new engine likely standing where the last one stood).
TEST(CastWorlds, EachEngineAnswersFromItsOwnColliders) {
    const auto block = [](engine::Engine& e, const char* name, Vec2 at) {
        engine::GameObject& o = e.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({2, 1});
        e.Step(1.0f / 60);
    };
    engine::Engine outer;
    block(outer, "block", {0, -0.5f});
    for (Kind kind : {Kind::Ray, Kind::Box}) {
        const float shorter = kind == Kind::Box ? 0.5f : 0.0f;
        ASSERT_TRUE(CastDown(kind));
        for (int round = 0; round < 3; ++round) {
            engine::Engine inner;
            EXPECT_FALSE(CastDown(kind)) << "nothing in the inner engine yet";
            block(inner, "lid", {0, 2});
            const RaycastHit lid = CastDown(kind);
            ASSERT_TRUE(lid);
            EXPECT_EQ(lid.collider->gameObject().name, "lid");
            EXPECT_NEAR(lid.distance, 2.5f - shorter, 1e-4f);
        }
        const RaycastHit again = CastDown(kind);
        ASSERT_TRUE(again) << "the outer engine's block, once the inner engine is gone";
        EXPECT_EQ(again.collider->gameObject().name, "block");
        EXPECT_NEAR(again.distance, 5 - shorter, 1e-4f);
    }
}

}  // namespace
