#pragma once
// A box fixture whose shape and body are both unturned, with Box2D's own point and ray
// tests on it redone from the few values a cast entry keeps: the same operations on the
// same floats as b2PolygonShape's (its vertices and normals made as SetAsBox makes them),
// so the answers agree to the bit, and a cast never reads the fixture, its shape or its
// body. Private to the physics room.
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

namespace engine {

struct UnturnedBox {
    b2Vec2 bodyAt{0, 0};  // where the body stands
    b2Vec2 center{0, 0};  // of the box, on the body
    b2Vec2 half{0, 0};

    // As b2Fixture::TestPoint.
    bool TestPoint(b2Vec2 p) const {
        const Frame f = MakeFrame();
        const b2Vec2 local = b2MulT(f.body.q, p - f.body.p);
        for (int i = 0; i < 4; ++i)
            if (b2Dot(f.normals[i], local - f.vertices[i]) > 0.0f) return false;
        return true;
    }

    // As b2Fixture::RayCast.
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input) const {
        const Frame f = MakeFrame();
        const b2Vec2 p1 = b2MulT(f.body.q, input.p1 - f.body.p);
        const b2Vec2 p2 = b2MulT(f.body.q, input.p2 - f.body.p);
        const b2Vec2 d = p2 - p1;
        float lower = 0.0f, upper = input.maxFraction;
        int index = -1;
        for (int i = 0; i < 4; ++i) {
            const float numerator = b2Dot(f.normals[i], f.vertices[i] - p1);
            const float denominator = b2Dot(f.normals[i], d);
            if (denominator == 0.0f) {
                if (numerator < 0.0f) return false;
            } else if (denominator < 0.0f && numerator < lower * denominator) {
                lower = numerator / denominator;
                index = i;
            } else if (denominator > 0.0f && numerator < upper * denominator) {
                upper = numerator / denominator;
            }
            if (upper < lower) return false;
        }
        if (index < 0) return false;
        output->fraction = lower;
        output->normal = b2Mul(f.body.q, f.normals[index]);
        return true;
    }

private:
    struct Frame {
        b2Transform body;
        b2Vec2 vertices[4];
        b2Vec2 normals[4];
    };
    // The body's transform and the shape's corners and normals, as Box2D holds them.
    Frame MakeFrame() const {
        b2Rot none;
        none.s = 0.0f;  // sinf(0) and cosf(0), as b2Rot(0) holds them
        none.c = 1.0f;
        Frame f;
        f.body.p = bodyAt;
        f.body.q = none;
        b2Transform shape;
        shape.p = center;
        shape.q = none;
        const b2Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        const b2Vec2 normals[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
        for (int i = 0; i < 4; ++i) {
            f.vertices[i] = b2Mul(shape, corners[i]);
            f.normals[i] = b2Mul(shape.q, normals[i]);
        }
        return f;
    }
};

}  // namespace engine
