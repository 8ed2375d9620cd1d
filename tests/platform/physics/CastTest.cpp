// Ray and box casts: exact distances, hits at distance 0 from inside, layer masks,
// and input that must not reach Box2D.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/PhysicsScene.h"

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec2;
using BodyType = engine::Rigidbody::BodyType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kLayer8 = 8;

// Along +x: a small layer-8 box (x 1.5..2.5), then a wall (x 4..6); a trigger to the
// left (x -6..-4); an ignore-raycast box above (y 4..6); a turned square below.
class CastTest : public testing_support::PhysicsScene {
protected:
    void SetUp() override {
        StaticBox("wall", {5, 0}, {2, 2});
        StaticBox("small", {2, 0}, {1, 1}, false, kLayer8);
        StaticBox("trigger", {-5, 0}, {2, 2}, true);
        StaticBox("ignored", {0, 5}, {2, 2}, false, engine::GameObject::kIgnoreRaycastLayer);
        engine::GameObject& diamond = StaticBox("diamond", {0, -6}, {2, 2});
        diamond.SetRotation(45);  // corner up at y = -6 + sqrt(2)
        Steps(1);
    }
};

// Checks a cast's result against the expected collider (nullptr: none), distance and normal.
// Returns whether there is a hit to look at further.
bool ExpectHit(const RaycastHit& hit, const char* expected, float distance, Vec2 normal) {
    if (!expected) {
        EXPECT_FALSE(hit) << hit.collider->gameObject().name;
        return false;
    }
    EXPECT_TRUE(hit);
    if (!hit) return false;
    EXPECT_EQ(hit.collider->gameObject().name, expected);
    EXPECT_NEAR(hit.distance, distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, normal.y, 1e-4f);
    return true;
}

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    LayerMask mask;
    const char* hit;  // nullptr: no hit
    float expectedDistance;
    Vec2 normal;
};

class Ray : public CastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Ray, HitsTheNearestColliderItMayHit) {
    const RayCase& c = GetParam();
    const RaycastHit hit = Physics::Raycast(c.origin, c.direction, c.distance, c.mask);
    if (!ExpectHit(hit, c.hit, c.expectedDistance, c.normal)) return;
    const Vec2 dir = c.direction.SqrLength() > 0 ? c.direction * (1 / c.direction.Length()) : Vec2{};
    EXPECT_NEAR(hit.point.x, c.origin.x + dir.x * c.expectedDistance, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.origin.y + dir.y * c.expectedDistance, 1e-4f);
}

const LayerMask kDefault = LayerMask::DefaultRaycastLayers();

INSTANTIATE_TEST_SUITE_P(
    Cases, Ray,
    ::testing::Values(
        RayCase{"NearestFace", {0, 0}, {1, 0}, 10, kDefault, "small", 1.5f, {-1, 0}},
        RayCase{"MaskedOutColliderDoesNotClip", {0, 0}, {1, 0}, 10, LayerMask::Of(0), "wall", 4, {-1, 0}},
        RayCase{"LongDirectionIsNormalised", {0, 0}, {30, 0}, 10, LayerMask::Of(0), "wall", 4, {-1, 0}},
        RayCase{"ShortOfTheWall", {0, 0}, {1, 0}, 3.9f, LayerMask::Of(0), nullptr, 0, {}},
        RayCase{"InfiniteDistance", {0, 0}, {1, 0}, kInf, LayerMask::Of(0), "wall", 4, {-1, 0}},
        RayCase{"StartsInside", {5.5f, 0.5f}, {1, 0}, 10, kDefault, "wall", 0, {-1, 0}},
        RayCase{"StartsInsideZeroLength", {5, 0}, {1, 0}, 0, kDefault, "wall", 0, {-1, 0}},
        RayCase{"StartsInsideZeroDirection", {5, 0}, {0, 0}, 1, kDefault, "wall", 0, {0, 0}},
        RayCase{"StartsOnTheFace", {4, 0}, {-1, 0}, 10, LayerMask::Of(0), "wall", 0, {1, 0}},
        RayCase{"TriggersAreHit", {0, 0}, {-1, 0}, 10, kDefault, "trigger", 4, {1, 0}},
        RayCase{"IgnoreRaycastLayerSkippedByDefault", {0, 0}, {0, 1}, 10, kDefault, nullptr, 0, {}},
        RayCase{"IgnoreRaycastLayerHitWhenAsked", {0, 0}, {0, 1}, 10, LayerMask::Of(2), "ignored", 4, {0, -1}},
        RayCase{"TurnedColliderFace",
                {0.1f, 0},
                {0, -1},
                10,
                kDefault,
                "diamond",
                6 - std::sqrt(2.0f) + 0.1f,
                {std::sqrt(0.5f), std::sqrt(0.5f)}},
        RayCase{"ZeroLengthOutside", {0, 0}, {1, 0}, 0, kDefault, nullptr, 0, {}},
        RayCase{"ZeroDirectionOutside", {0, 0}, {0, 0}, 10, kDefault, nullptr, 0, {}},
        RayCase{"NegativeDistance", {0, 0}, {1, 0}, -5, kDefault, nullptr, 0, {}},
        RayCase{"NaNOrigin", {kNaN, 0}, {1, 0}, 10, kDefault, nullptr, 0, {}},
        RayCase{"NaNDirection", {0, 0}, {kNaN, 0}, 10, kDefault, nullptr, 0, {}},
        RayCase{"NaNDistance", {0, 0}, {1, 0}, kNaN, kDefault, nullptr, 0, {}},
        RayCase{"EmptyMask", {0, 0}, {1, 0}, 10, LayerMask{}, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    Vec2 origin, size;
    float angle;
    Vec2 direction;
    float distance;
    LayerMask mask;
    const char* hit;
    float expectedDistance;
    Vec2 normal;
};

class BoxCastCase : public CastTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxCastCase, SweepsTheBoxExactly) {
    const BoxCase& c = GetParam();
    const RaycastHit hit = Physics::BoxCast(c.origin, c.size, c.angle, c.direction, c.distance, c.mask);
    ExpectHit(hit, c.hit, c.expectedDistance, c.normal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCastCase,
    ::testing::Values(
        // A 1x1 box from x = 0 meets the small box's face at 1.5 - 0.5.
        BoxCase{"NearestFace", {0, 0}, {1, 1}, 0, {1, 0}, 10, kDefault, "small", 1.0f, {-1, 0}},
        BoxCase{"MaskedOutColliderDoesNotClip", {0, 0}, {1, 1}, 0, {1, 0}, 10, LayerMask::Of(0), "wall", 3.5f, {-1, 0}},
        BoxCase{"JustShort", {0, 0}, {1, 1}, 0, {1, 0}, 0.99f, kDefault, nullptr, 0, {}},
        BoxCase{"OverlapAtStart", {1.2f, 0}, {1, 1}, 0, {-1, 0}, 10, kDefault, "small", 0, {1, 0}},
        BoxCase{"TouchingAtStart", {1, 0}, {1, 1}, 0, {0, 1}, 0.1f, kDefault, "small", 0, {0, -1}},
        BoxCase{"OverlapWithZeroDistance", {2, 0.9f}, {1, 1}, 0, {0, -1}, 0, kDefault, "small", 0, {0, 1}},
        BoxCase{"GrazesTheCorner", {0, 0.99f}, {1, 1}, 0, {1, 0}, 10, kDefault, "small", 1.0f, {-1, 0}},
        BoxCase{"PassesOverTheTop", {0, 1.01f}, {1, 1}, 0, {1, 0}, 10, LayerMask::Of(kLayer8), nullptr, 0, {}},
        BoxCase{"TriggersAreHit", {0, 0}, {1, 1}, 0, {-1, 0}, 10, kDefault, "trigger", 3.5f, {1, 0}},
        BoxCase{"IgnoreRaycastLayerSkippedByDefault", {0, 0}, {1, 1}, 0, {0, 1}, 10, kDefault, nullptr, 0, {}},
        BoxCase{"IgnoreRaycastLayerHitWhenAsked",
                {0, 0},
                {1, 1},
                0,
                {0, 1},
                10,
                LayerMask::Of(2),
                "ignored",
                3.5f,
                {0, -1}},
        // A wide box that already holds a collider on one side reports it whatever the direction.
        BoxCase{"WideBoxHoldingAColliderAtStart",
                {0, 0},
                {12, 1},
                0,
                {-1, 0},
                0.1f,
                LayerMask::Of(kLayer8),
                "small",
                0,
                {1, 0}},
        // The flat bottom lands on the turned square's corner.
        BoxCase{"TurnedColliderCorner",
                {0, 0},
                {0.2f, 0.2f},
                0,
                {0, -1},
                10,
                kDefault,
                "diamond",
                6 - std::sqrt(2.0f) - 0.1f,
                {0, 1}},
        // Two turned squares meet face to face.
        BoxCase{"TurnedCastBox",
                {0.1f, -2},
                {0.5f, 0.5f},
                45,
                {0, -1},
                10,
                kDefault,
                "diamond",
                4 - std::sqrt(2.0f) - std::sqrt(0.125f) + 0.1f,
                {std::sqrt(0.5f), std::sqrt(0.5f)}},
        BoxCase{"ZeroSizeIsARay", {0, 0}, {0, 0}, 0, {1, 0}, 10, kDefault, "small", 1.5f, {-1, 0}},
        BoxCase{"NaNSize", {0, 0}, {kNaN, 1}, 0, {1, 0}, 10, kDefault, nullptr, 0, {}},
        BoxCase{"NaNAngle", {0, 0}, {1, 1}, kNaN, {1, 0}, 10, kDefault, nullptr, 0, {}},
        BoxCase{"NaNOrigin", {0, kNaN}, {1, 1}, 0, {1, 0}, 10, kDefault, nullptr, 0, {}},
        BoxCase{"InfiniteDistance", {0, 0}, {1, 1}, 0, {1, 0}, kInf, LayerMask::Of(0), "wall", 3.5f, {-1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastTest, BoxCastPointLiesOnTheFaceItHits) {
    const RaycastHit hit = Physics::BoxCast({0, 0.2f}, {1, 1}, 0, {1, 0}, 10, LayerMask::Of(0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
}

TEST_F(CastTest, CastsFollowCollidersAddedMovedAndRelayered) {
    const auto rayUp = [] { return Physics::Raycast({10, 0}, {0, 1}, 10); };
    engine::GameObject& lid = StaticBox("lid", {10, 3}, {2, 1});
    RaycastHit hit = rayUp();
    ASSERT_TRUE(hit) << "a new collider is hit before any step";
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    lid.SetPosition({10, 6});
    Steps(1);
    hit = rayUp();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f) << "a static collider moved by game code";

    lid.SetLayer(engine::GameObject::kIgnoreRaycastLayer);
    EXPECT_FALSE(rayUp());
}

TEST_F(CastTest, ColliderOnAnInactiveObjectIsNotHitUntilActivated) {
    engine::GameObject& hidden = Object("hidden");
    hidden.SetActive(false);
    hidden.SetPosition({0, -20});
    hidden.AddComponent<engine::BoxCollider>();
    const auto rayDown = [] { return Physics::Raycast({0, -15}, {0, -1}, 10); };
    EXPECT_FALSE(rayDown());
    hidden.SetActive(true);
    ASSERT_TRUE(rayDown());
    EXPECT_NEAR(rayDown().distance, 4.5f, 1e-4f);
}

}  // namespace

namespace {

class MovedColliderCast : public testing_support::PhysicsScene {};

// Game code moves colliders between steps (doors, platforms, a player put on a portal);
// a cast in the same frame must see them where they now stand, not where the last step left them.
TEST_F(MovedColliderCast, SeesAColliderAtTheNewPlaceBeforeTheNextStep) {
    engine::GameObject& door = StaticBox("door", {0, 0}, {1, 1});
    engine::GameObject& body = Body("crate", {10, 0.5f});
    Steps(1);
    door.SetPosition({0, 10});
    body.SetPosition({20, 0.5f});
    EXPECT_FALSE(Physics::Raycast({-3, 0}, {1, 0}, 6)) << "nothing left at the old place";
    RaycastHit moved = Physics::Raycast({-3, 10}, {1, 0}, 6);
    ASSERT_TRUE(moved);
    EXPECT_EQ(&moved.collider->gameObject(), &door);
    EXPECT_NEAR(moved.distance, 2.5f, 1e-4f);
    EXPECT_FALSE(Physics::BoxCast({10, 0.5f}, {0.5f, 0.5f}, 0, {0, -1}, 0.1f));
    RaycastHit crate = Physics::BoxCast({20, 3}, {0.5f, 0.5f}, 0, {0, -1}, 5);
    ASSERT_TRUE(crate);
    EXPECT_EQ(&crate.collider->gameObject(), &body);
}

}  // namespace

namespace {

// A level's worth of ground: 60 static boxes (1x1) along y = 0, one every 3 units, with
// every other one on layer 8. Casts must find the right one wherever they start, however
// far they reach, and follow boxes that are moved, removed or added after the first cast.
class LongRowCast : public testing_support::PhysicsScene {
protected:
    static constexpr int kBoxes = 60;
    static constexpr float kPitch = 3;
    void SetUp() override {
        for (int i = 0; i < kBoxes; ++i)
            row[i] = &StaticBox("b" + std::to_string(i), {kPitch * static_cast<float>(i), 0}, {1, 1}, false,
                                i % 2 ? kLayer8 : 0);
        Steps(1);
    }
    static std::string NameOf(const RaycastHit& hit) { return hit ? hit.collider->gameObject().name : "none"; }
    engine::GameObject* row[kBoxes] = {};
};

TEST_F(LongRowCast, EachBoxIsFoundFromAboveAndFromBeside) {
    for (int i = 0; i < kBoxes; ++i) {
        const float x = kPitch * static_cast<float>(i);
        const std::string name = "b" + std::to_string(i);
        RaycastHit hit = Physics::Raycast({x, 5}, {0, -1}, 10);
        EXPECT_EQ(NameOf(hit), name);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        hit = Physics::BoxCast({x + 0.4f, 3}, {0.5f, 0.5f}, 0, {0, -1}, 5);
        EXPECT_EQ(NameOf(hit), name);
        EXPECT_NEAR(hit.distance, 2.25f, 1e-4f);
        // Sideways over several boxes' width: the nearest one, never a farther one.
        hit = Physics::Raycast({x - 1.5f, 0.2f}, {1, 0}, 20);
        EXPECT_EQ(NameOf(hit), name);
        EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
        hit = Physics::BoxCast({x - 4.5f, 0}, {0.2f, 0.2f}, 0, {1, 0}, 9.5f);
        EXPECT_EQ(NameOf(hit), i == 0 ? name : "b" + std::to_string(i - 1));
        EXPECT_NEAR(hit.distance, i == 0 ? 3.9f : 0.9f, 1e-4f);
        // From inside it: distance 0.
        hit = Physics::Raycast({x + 0.3f, 0.3f}, {1, 0}, 20);
        EXPECT_EQ(NameOf(hit), name);
        EXPECT_EQ(hit.distance, 0);
    }
}

TEST_F(LongRowCast, LayerMasksAndLongCastsSeeTheWholeRow) {
    // The whole row at once, from far off, along it and across it.
    RaycastHit hit = Physics::Raycast({-1000, 0}, {1, 0}, kInf, LayerMask::Of(kLayer8));
    EXPECT_EQ(NameOf(hit), "b1");
    EXPECT_NEAR(hit.distance, 1000 + kPitch - 0.5f, 1e-2f);
    hit = Physics::Raycast({1000, 0}, {-1, 0}, kInf);
    EXPECT_EQ(NameOf(hit), "b59");
    hit = Physics::BoxCast({90, 50}, {200, 1}, 0, {0, -1}, 100, LayerMask::Of(0));
    ASSERT_TRUE(hit) << "every box of layer 0 is met at once";
    EXPECT_EQ(hit.collider->gameObject().GetLayer(), 0);
    EXPECT_NEAR(hit.distance, 49, 1e-4f);
    // Short casts with a mask: the boxes of the other layer are passed by.
    hit = Physics::Raycast({2 * kPitch - 1, 0}, {1, 0}, 10, LayerMask::Of(kLayer8));
    EXPECT_EQ(NameOf(hit), "b3");
    EXPECT_FALSE(Physics::BoxCast({2 * kPitch, 3}, {0.5f, 0.5f}, 0, {0, -1}, 5, LayerMask::Of(kLayer8)));
}

TEST_F(LongRowCast, AFloorUnderTheWholeRowIsHitBetweenTheBoxes) {
    StaticBox("floor", {90, -5}, {400, 1});
    for (int i = 0; i < 20; ++i)
        StaticBox("post" + std::to_string(i), {-50 - kPitch * static_cast<float>(i), 0}, {1, 1});
    Steps(1);
    for (int i = 0; i < kBoxes; ++i) {
        const float between = kPitch * static_cast<float>(i) + kPitch / 2;
        RaycastHit hit = Physics::Raycast({between, 5}, {0, -1}, 20);
        EXPECT_EQ(NameOf(hit), "floor");
        EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
        hit = Physics::BoxCast({between, 5}, {1, 1}, 0, {0, -1}, 20);
        EXPECT_EQ(NameOf(hit), "floor");
        EXPECT_NEAR(hit.distance, 9, 1e-4f);
        // Nearer things in the way win over it.
        EXPECT_EQ(NameOf(Physics::Raycast({between - kPitch / 2, 5}, {0, -1}, 20)), "b" + std::to_string(i));
    }
    EXPECT_EQ(NameOf(Physics::Raycast({100, -5}, {1, 0}, 10)), "floor") << "from inside it";
}

TEST_F(LongRowCast, CollidersFarOutAreFoundAsWellAsTheRow) {
    // Tens of millions of units out, where a float still holds a box 100 wide.
    StaticBox("east", {3e7f, 0}, {100, 100});
    StaticBox("west", {-2e7f, 0}, {100, 100});
    // Beyond any sense, yet placeable: they must not spoil the casts near the row.
    StaticBox("beyond", {3e38f, 3e38f}, {1, 1});
    StaticBox("before", {-3e38f, -3e38f}, {1, 1});
    for (int i = 0; i < 20; ++i)
        StaticBox("more" + std::to_string(i), {0, 10 + kPitch * static_cast<float>(i)}, {1, 1});
    EXPECT_EQ(NameOf(Physics::Raycast({3e7f, 60}, {0, -1}, 20)), "east");
    EXPECT_EQ(NameOf(Physics::Raycast({-2e7f, 60}, {0, -1}, 20)), "west");
    EXPECT_EQ(NameOf(Physics::BoxCast({-2e7f, 60}, {4, 4}, 0, {0, -1}, 20)), "west");
    EXPECT_EQ(NameOf(Physics::Raycast({3, 5}, {0, -1}, 10)), "b1");
    EXPECT_EQ(NameOf(Physics::BoxCast({6, 3}, {0.5f, 0.5f}, 0, {0, -1}, 5)), "b2");
    EXPECT_EQ(NameOf(Physics::Raycast({0.2f, 11 + kPitch * 4}, {0, -1}, 2)), "more4");
}

// Short casts at the row's ends, above and below it: some lie wholly within the cells
// around the row, some reach past them on one side. Each meets the box at the edge, or
// nothing beyond it.
TEST_F(LongRowCast, CastsAtTheEdgesOfTheRowMeetTheBoxesThere) {
    constexpr float kLast = kPitch * (kBoxes - 1);
    const struct {
        const char* name;
        bool box;  // a 0.4 square swept, else a ray
        Vec2 origin, direction;
        float distance;
        const char* hit;
        float expected;
    } cases[] = {
        {"RayFromTheLeft", false, {-2, 0}, {1, 0}, 3, "b0", 1.5f},
        {"RayFromTheRight", false, {kLast + 3, 0.3f}, {-1, 0}, 3, "b59", 2.5f},
        {"RayFromBelow", false, {30.4f, -3}, {0, 1}, 5, "b10", 2.5f},
        {"RayFromAbove", false, {kLast, 4}, {0, -1}, 5, "b59", 3.5f},
        {"RayLeavingTheRowLeft", false, {0.2f, 0.2f}, {-1, 0}, 5, "b0", 0},
        {"RayPastTheLeftEnd", false, {-1, 0}, {-1, 0}, 5, nullptr, 0},
        {"RayUnderTheRow", false, {-3, -1}, {1, 0}, kLast + 6, nullptr, 0},
        {"BoxFromTheLeft", true, {-2, 0.3f}, {1, 0}, 3, "b0", 1.3f},
        {"BoxNearTheRightEnd", true, {kLast - 0.8f, 0}, {1, 0}, 0.5f, "b59", 0.1f},
        {"BoxFromTheRight", true, {kLast + 2, -0.3f}, {-1, 0}, 3, "b59", 1.3f},
        {"BoxFromBelow", true, {kLast - 0.6f, -2}, {0, 1}, 3, "b59", 1.3f},
        {"BoxFromAbove", true, {0.6f, 2}, {0, -1}, 3, "b0", 1.3f},
        {"BoxPastTheRightEnd", true, {kLast + 1, 0}, {1, 0}, 3, nullptr, 0},
    };
    for (const auto& c : cases) {
        const RaycastHit hit = c.box ? Physics::BoxCast(c.origin, {0.4f, 0.4f}, 0, c.direction, c.distance)
                                     : Physics::Raycast(c.origin, c.direction, c.distance);
        EXPECT_EQ(NameOf(hit), c.hit ? c.hit : "none") << c.name;
        if (hit && c.hit) {
            EXPECT_NEAR(hit.distance, c.expected, 1e-4f) << c.name;
        }
    }
}

TEST_F(LongRowCast, FollowsBoxesMovedRemovedAndAddedAfterTheFirstCast) {
    const auto down = [](float x) { return Physics::Raycast({x, 5}, {0, -1}, 30); };
    ASSERT_EQ(NameOf(down(30)), "b10");
    row[10]->SetPosition({30, -10});
    EXPECT_NEAR(down(30).distance, 14.5f, 1e-4f) << "moved down by game code";
    row[10]->SetPosition({46.5f, 2});
    EXPECT_FALSE(down(30)) << "nothing left where it stood";
    EXPECT_EQ(NameOf(down(46.8f)), "b10") << "beside b15";
    EXPECT_NEAR(down(46.8f).distance, 2.5f, 1e-4f);
    engine().Destroy(*row[20]);
    Steps(1);
    EXPECT_FALSE(down(60)) << "a removed box";
    StaticBox("late", {61, 0}, {1, 1});
    EXPECT_EQ(NameOf(down(61.2f)), "late");
    EXPECT_EQ(NameOf(down(59.8f)), "none");
    for (int i = 0; i < 20; ++i)
        StaticBox("more" + std::to_string(i), {200 + kPitch * static_cast<float>(i), 0}, {1, 1});
    EXPECT_EQ(NameOf(down(200 + kPitch * 7)), "more7") << "beyond where the row ended";
    EXPECT_EQ(NameOf(down(61.2f)), "late");
    EXPECT_EQ(NameOf(down(3)), "b1");
}

// One box of the row, met by casts once (so it lies among the settled boxes), then
// taken from its place: casts over where it stood, narrow or across several boxes,
// meet its neighbours as before and never it there; it is met where it now is.
struct LeaveCase {
    const char* name;
    std::function<void(engine::Engine&, engine::GameObject& box)> leave;
    const char* down;    // what a ray straight down onto its old place meets
    float downDistance;  // from 5 above the row
    const char* beside;  // what a ray along the row from beside its old place meets first
    const char* now;     // what a ray down from nowFrom, on nowMask, meets: it where it now is
    Vec2 nowFrom;
    LayerMask nowMask;
    float nowDistance;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class GriddedBoxLeaves : public LongRowCast, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GriddedBoxLeaves, AndIsMetOnlyWhereAndAsItNowIs) {
    const LeaveCase& c = GetParam();
    const LayerMask ground = LayerMask::Of(0);
    const auto down = [&] { return Physics::Raycast({30, 5}, {0, -1}, 6, ground); };
    const auto beside = [&] { return Physics::Raycast({25.6f, 0}, {1, 0}, 20, ground); };
    // Wider than the cells: b8, b10 and b12 all overlap it at its start.
    const auto across = [&] { return Physics::BoxCast({30, 0}, {13, 0.4f}, 0, {0, 1}, 0.1f, ground); };
    ASSERT_EQ(NameOf(down()), "b10");
    ASSERT_EQ(NameOf(beside()), "b10");
    ASSERT_TRUE(across());

    c.leave(engine(), *row[10]);

    const RaycastHit d = down();
    EXPECT_EQ(NameOf(d), c.down ? c.down : "none");
    if (c.down) {
        EXPECT_NEAR(d.distance, c.downDistance, 1e-4f);
    }
    EXPECT_EQ(NameOf(beside()), c.beside);
    const RaycastHit a = across();
    ASSERT_TRUE(a) << "its neighbours still overlap it";
    if (!c.down) {
        EXPECT_NE(NameOf(a), "b10");
    }
    const RaycastHit now = Physics::Raycast(c.nowFrom, {0, -1}, 20, c.nowMask);
    EXPECT_EQ(NameOf(now), c.now);
    EXPECT_NEAR(now.distance, c.nowDistance, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Changes, GriddedBoxLeaves,
                         ::testing::Values(LeaveCase{"Moved",
                                                     [](engine::Engine&, engine::GameObject& b) {
                                                         b.SetPosition({31, 6});
                                                     },
                                                     nullptr,
                                                     0,
                                                     "b12",
                                                     "b10",
                                                     {31, 10},
                                                     LayerMask::Of(0),
                                                     3.5f},
                                           LeaveCase{
                                               "Relayered",
                                               [](engine::Engine&, engine::GameObject& b) { b.SetLayer(kLayer8); },
                                               nullptr,
                                               0,
                                               "b12",
                                               "b10",
                                               {30, 5},
                                               LayerMask::Of(kLayer8),
                                               4.5f},
                                           LeaveCase{"Resized",
                                                     [](engine::Engine&, engine::GameObject& b) {
                                                         b.GetComponent<engine::BoxCollider>()->SetSize({1, 0.2f});
                                                     },
                                                     "b10",
                                                     4.9f,
                                                     "b10",
                                                     "b10",
                                                     {30, 5},
                                                     LayerMask::Of(0),
                                                     4.9f},
                                           LeaveCase{"DestroyedAndAnotherMade",
                                                     [](engine::Engine& e, engine::GameObject& b) {
                                                         e.Destroy(b);
                                                         e.Step(e.FixedDeltaTime());
                                                         engine::GameObject& late = e.CreateObject("late");
                                                         late.SetPosition({100, 0});
                                                         late.AddComponent<engine::BoxCollider>();
                                                     },
                                                     nullptr,
                                                     0,
                                                     "b12",
                                                     "late",
                                                     {100, 5},
                                                     LayerMask::Of(0),
                                                     4.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct CrowdCase {
    const char* name;
    int bodies;  // on one layer
};

// A row of floating bodies on layer 8, one every 3 units, moving up at 1 unit/s, and
// a static wall among them on layer 0.
class MovingRowCast : public testing_support::PhysicsScene, public ::testing::WithParamInterface<CrowdCase> {
protected:
    static constexpr float kPitch = 3;
    void SetUp() override {
        for (int i = 0; i < GetParam().bodies; ++i) {
            engine::GameObject& o =
                Body("m" + std::to_string(i), {kPitch * static_cast<float>(i), 0}, {1, 1}, BodyType::Dynamic, 0);
            o.SetLayer(kLayer8);
            o.GetComponent<engine::Rigidbody>()->SetVelocity({0, 1});
            row.push_back(&o);
        }
        StaticBox("wall", {kPitch * 5 + 1.5f, 0}, {0.2f, 20});
        Steps(50);  // a second: the row stands at y = 1
    }
    static std::string NameOf(const RaycastHit& hit) { return hit ? hit.collider->gameObject().name : "none"; }
    std::vector<engine::GameObject*> row;
};

TEST_P(MovingRowCast, FindsEachBodyWhereTheLastStepLeftIt) {
    const LayerMask movers = LayerMask::Of(kLayer8);
    for (int i = 0; i < GetParam().bodies; ++i) {
        const float x = kPitch * static_cast<float>(i);
        const std::string name = "m" + std::to_string(i);
        RaycastHit hit = Physics::Raycast({x, 5}, {0, -1}, 10, movers);
        EXPECT_EQ(NameOf(hit), name);
        EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
        EXPECT_FALSE(Physics::Raycast({x, 0.4f}, {0, -1}, 10, movers)) << "below it, where it was";
        hit = Physics::BoxCast({x - 6, 1}, {12, 0.5f}, 0, {1, 0}, 0.1f, movers);
        ASSERT_TRUE(hit) << "a look-out over " << name;
        EXPECT_EQ(hit.distance, 0);
        // Sideways, nearest first; the wall on the other layer stops the default mask only.
        hit = Physics::Raycast({x + 1.5f, 1}, {1, 0}, 20);
        EXPECT_EQ(NameOf(hit), i == 5 ? "wall" : i + 1 < GetParam().bodies ? "m" + std::to_string(i + 1) : "none");
        if (i == 5) {
            EXPECT_EQ(NameOf(Physics::Raycast({x + 1.5f, 1}, {1, 0}, 20, movers)), "m6");
        }
        EXPECT_EQ(NameOf(Physics::Raycast({x + 0.2f, 1.2f}, {1, 0}, 20, movers)), name) << "from inside";
    }
}

TEST_P(MovingRowCast, FollowsBodiesTurnedOffMovedAndRemoved) {
    const LayerMask movers = LayerMask::Of(kLayer8);
    const auto down = [&](float x) { return NameOf(Physics::Raycast({x, 50}, {0, -1}, 100, movers)); };
    row[2]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(down(6), "none") << "switched off";
    row[2]->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(down(6), "m2");
    row[3]->SetLayer(0);
    EXPECT_EQ(down(9), "none") << "now on another layer";
    EXPECT_EQ(NameOf(Physics::Raycast({9, 50}, {0, -1}, 100)), "m3");
    row[4]->SetPosition({12, 30});
    EXPECT_EQ(NameOf(Physics::Raycast({12, 50}, {0, -1}, 100, movers)), "m4");
    EXPECT_NEAR(Physics::Raycast({12, 50}, {0, -1}, 100, movers).distance, 19.5f, 1e-3f);
    engine().Destroy(*row[1]);
    engine().Destroy(*row.back());
    Steps(1);
    EXPECT_EQ(down(3), "none");
    EXPECT_EQ(down(kPitch * static_cast<float>(GetParam().bodies - 1)), "none");
    EXPECT_EQ(down(0), "m0");
    EXPECT_EQ(down(kPitch * static_cast<float>(GetParam().bodies - 2)), "m" + std::to_string(GetParam().bodies - 2));
}

// Nothing has cast against the row since it began to move: a body put on another layer
// or destroyed before the first cast must be met only where and as it now is.
TEST_P(MovingRowCast, BodiesMovedUnseenThenRelayeredOrRemovedAreMetOnlyAsTheyNowAre) {
    const LayerMask movers = LayerMask::Of(kLayer8);
    row[3]->SetLayer(0);
    engine().Destroy(*row[1]);
    Steps(1);
    const auto down = [&](float x, LayerMask mask) { return NameOf(Physics::Raycast({x, 50}, {0, -1}, 100, mask)); };
    EXPECT_EQ(down(9, movers), "none");
    EXPECT_EQ(down(9, LayerMask::Of(0)), "m3");
    EXPECT_EQ(down(3, LayerMask::DefaultRaycastLayers()), "none");
    EXPECT_EQ(down(6, movers), "m2");
    EXPECT_FALSE(Physics::BoxCast({9, 0}, {1, 0.5f}, 0, {1, 0}, 0.1f, movers)) << "where m3 began";
}

// Stepped, then changed before any cast: a box resized, one switched off and on, one
// body turned kinematic. Each is met at the place the step took it, as it now is.
TEST_P(MovingRowCast, BodiesChangedAfterAStepAreMetWhereTheStepLeftThem) {
    const LayerMask movers = LayerMask::Of(kLayer8);
    Steps(1);
    row[2]->GetComponent<engine::BoxCollider>()->SetSize({1, 3});
    row[4]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    row[4]->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    row[6]->GetComponent<engine::Rigidbody>()->SetBodyType(BodyType::Kinematic);
    const float top = row[0]->Position().y + 0.5f;
    // A box cast meets the boxes the casts keep (a ray is tested on Box2D's own fixture).
    const auto distanceDown = [&](float x) {
        return Physics::BoxCast({x, 50}, {0.5f, 0.5f}, 0, {0, -1}, 100, movers).distance + 0.25f;
    };
    EXPECT_NEAR(distanceDown(0), 50 - top, 1e-3f);
    EXPECT_NEAR(distanceDown(6), 50 - top - 1, 1e-3f) << "resized about its centre";
    EXPECT_NEAR(distanceDown(12), 50 - top, 1e-3f);
    EXPECT_NEAR(distanceDown(18), 50 - top, 1e-3f);
    Steps(1);
    EXPECT_NEAR(distanceDown(18), 50 - row[6]->Position().y - 0.5f, 1e-3f) << "kinematic, still moving up";
    EXPECT_GT(row[6]->Position().y + 0.5f, top);
}

INSTANTIATE_TEST_SUITE_P(Layers, MovingRowCast, ::testing::Values(CrowdCase{"Few", 12}, CrowdCase{"Crowd", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
