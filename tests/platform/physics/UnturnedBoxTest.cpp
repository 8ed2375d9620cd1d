// The copy of Box2D's point and ray tests for unturned boxes against Box2D's own, on the
// same boxes: every answer, fraction and normal equal to the bit, over many random boxes
// and rays, with rays along the axes, from the corners and faces, and ending short.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/UnturnedBox.h"

namespace {

using engine::UnturnedBox;

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct Case {
    UnturnedBox box;
    b2PolygonShape shape;
    b2Transform body;
};

Case MakeCase(b2Vec2 bodyAt, b2Vec2 center, b2Vec2 half) {
    Case c;
    c.box = {bodyAt, center, half};
    c.shape.SetAsBox(half.x, half.y, center, 0);
    c.body.Set(bodyAt, 0);
    return c;
}

class UnturnedBoxTest : public ::testing::Test {
protected:
    std::mt19937 rng{20261228};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng) == 0; }

    Case RandomCase() {
        // Near the origin and far along a level, where floats are coarse.
        const float reach = OneIn(2) ? 10.0f : 5000.0f;
        const b2Vec2 bodyAt(Uniform(-reach, reach), Uniform(-reach, reach));
        const b2Vec2 center = OneIn(3) ? b2Vec2(0, 0) : b2Vec2(Uniform(-3, 3), Uniform(-3, 3));
        const b2Vec2 half(OneIn(8) ? 0.001f : Uniform(0.01f, 40), OneIn(8) ? 0.001f : Uniform(0.01f, 40));
        return MakeCase(bodyAt, center, half);
    }
    // A point near the box, often exactly on a corner or a face of it.
    b2Vec2 PointNear(const Case& c) {
        const b2Vec2 mid = c.box.bodyAt + c.box.center;
        const float sx = OneIn(2) ? 1.0f : -1.0f, sy = OneIn(2) ? 1.0f : -1.0f;
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: return {mid.x + sx * c.box.half.x, mid.y + sy * c.box.half.y};
            case 1: return {mid.x + sx * c.box.half.x, mid.y + Uniform(-c.box.half.y, c.box.half.y)};
            case 2: return {mid.x + Uniform(-c.box.half.x, c.box.half.x), mid.y + sy * c.box.half.y};
            default:
                return {mid.x + Uniform(-3, 3) * c.box.half.x - Uniform(-2, 2),
                        mid.y + Uniform(-3, 3) * c.box.half.y - Uniform(-2, 2)};
        }
    }
    b2RayCastInput RandomRay(const Case& c) {
        b2RayCastInput input;
        input.p1 = PointNear(c);
        b2Vec2 d;
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
            case 0: d.Set(Uniform(-50, 50), 0); break;  // along an axis: some denominators are zero
            case 1: d.Set(0, Uniform(-50, 50)); break;
            case 2: d = PointNear(c) - input.p1; break;
            case 3: d.Set(0, 0); break;
            default: d.Set(Uniform(-50, 50), Uniform(-50, 50)); break;
        }
        input.p2 = input.p1 + d;
        input.maxFraction = OneIn(3) ? Uniform(0, 1) : 1.0f;
        return input;
    }
};

TEST_F(UnturnedBoxTest, RayCastsAgreeWithBox2DToTheBit) {
    int hits = 0;
    for (int i = 0; i < 200000; ++i) {
        const Case c = RandomCase();
        const b2RayCastInput input = RandomRay(c);
        b2RayCastOutput theirs{}, ours{};
        const bool expected = c.shape.RayCast(&theirs, input, c.body, 0);
        const bool got = c.box.RayCast(&ours, input);
        ASSERT_EQ(got, expected) << "case " << i;
        if (!expected) continue;
        ++hits;
        ASSERT_EQ(Bits(ours.fraction), Bits(theirs.fraction)) << "case " << i;
        ASSERT_EQ(Bits(ours.normal.x), Bits(theirs.normal.x)) << "case " << i;
        ASSERT_EQ(Bits(ours.normal.y), Bits(theirs.normal.y)) << "case " << i;
    }
    // Both answers are well represented.
    EXPECT_GT(hits, 20000);
    EXPECT_LT(hits, 180000);
}

TEST_F(UnturnedBoxTest, PointTestsAgreeWithBox2D) {
    int inside = 0;
    for (int i = 0; i < 200000; ++i) {
        const Case c = RandomCase();
        const b2Vec2 p = PointNear(c);
        const bool expected = c.shape.TestPoint(c.body, p);
        ASSERT_EQ(c.box.TestPoint(p), expected) << "case " << i;
        inside += expected;
    }
    EXPECT_GT(inside, 20000);
    EXPECT_LT(inside, 180000);
}

TEST_F(UnturnedBoxTest, RayAlongAFaceAndFromInside) {
    const Case c = MakeCase({10, 5}, {0.5f, 0}, {1, 2});
    const struct {
        b2Vec2 p1, p2;
    } rays[] = {
        {{8, 7}, {14, 7}},      // along the top face
        {{8, 3}, {14, 3}},      // along the bottom face
        {{10.5f, 5}, {20, 5}},  // from the centre outwards
        {{12, 5}, {20, 5}},     // from the right face outwards
        {{20, 5}, {11.5f, 5}},  // ending on the right face
        {{11.5f, 9}, {11.5f, 1}},
    };
    for (const auto& ray : rays) {
        const b2RayCastInput input{ray.p1, ray.p2, 1};
        b2RayCastOutput theirs{}, ours{};
        const bool expected = c.shape.RayCast(&theirs, input, c.body, 0);
        ASSERT_EQ(c.box.RayCast(&ours, input), expected);
        if (!expected) continue;
        EXPECT_EQ(Bits(ours.fraction), Bits(theirs.fraction));
        EXPECT_EQ(Bits(ours.normal.x), Bits(theirs.normal.x));
        EXPECT_EQ(Bits(ours.normal.y), Bits(theirs.normal.y));
    }
}

// Where the offsets from the faces come out as zero (points on faces, corners and the
// axes through a box at the origin, with zeroes of both signs), Box2D's products with
// sin 0 and the normals' zeroes may give a zero of the other sign: answers still agree
// to the bit.
TEST_F(UnturnedBoxTest, ZeroesOfEitherSignGiveBox2DsAnswers) {
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f};
    std::vector<b2Vec2> points;
    for (float x : values)
        for (float y : values) points.emplace_back(x, y);
    const b2Vec2 places[] = {{0.0f, 0.0f}, {-0.0f, -0.0f}, {0.0f, -0.0f}, {-1.0f, 1.0f}};
    const b2Vec2 centres[] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {1.0f, -1.0f}};
    const b2Vec2 halves[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, -0.0f}};
    int hits = 0;
    for (const b2Vec2 at : places)
        for (const b2Vec2 centre : centres)
            for (const b2Vec2 half : halves) {
                const Case c = MakeCase(at, centre, half);
                for (const b2Vec2 p1 : points) {
                    ASSERT_EQ(c.box.TestPoint(p1), c.shape.TestPoint(c.body, p1));
                    for (const b2Vec2 p2 : points)
                        for (const float maxFraction : {1.0f, 0.5f}) {
                            const b2RayCastInput input{p1, p2, maxFraction};
                            b2RayCastOutput theirs{}, ours{};
                            const bool expected = c.shape.RayCast(&theirs, input, c.body, 0);
                            ASSERT_EQ(c.box.RayCast(&ours, input), expected);
                            if (!expected) continue;
                            ++hits;
                            ASSERT_EQ(Bits(ours.fraction), Bits(theirs.fraction));
                            ASSERT_EQ(Bits(ours.normal.x), Bits(theirs.normal.x));
                            ASSERT_EQ(Bits(ours.normal.y), Bits(theirs.normal.y));
                        }
                }
            }
    EXPECT_GT(hits, 1000);
}

}  // namespace
