#pragma once
// A box fixture whose shape and body are both unturned, with Box2D's own point and ray
// tests on it redone from the few values a cast entry keeps, so a cast never reads the
// fixture, its shape or its body. Box2D turns by sin 0 and cos 0 and takes dot products
// with normals of 0 and ±1: each such product and sum leaves a nonzero value as it is,
// so the faces' offsets below are the same floats as Box2D's, and only zeroes may differ
// in sign. No answer depends on that sign: only an offset below zero ever becomes the
// fraction reported; zeroes are only compared. So the answers agree to the bit. Private
// to the physics room.
#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

namespace engine {

struct UnturnedBox {
    b2Vec2 bodyAt{0, 0};  // where the body stands
    b2Vec2 center{0, 0};  // of the box, on the body
    b2Vec2 half{0, 0};

    // As b2Fixture::TestPoint: on no face's outer side.
    bool TestPoint(b2Vec2 p) const {
        const b2Vec2 local = p - bodyAt;
        return !(local.y < center.y - half.y || local.x > center.x + half.x || local.y > center.y + half.y ||
                 local.x < center.x - half.x);
    }

    // As b2Fixture::RayCast: the faces in Box2D's order (bottom, right, top, left).
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input) const {
        const b2Vec2 p1 = input.p1 - bodyAt;
        const b2Vec2 d = (input.p2 - bodyAt) - p1;
        // How far inside each face p1 lies, and how fast the ray leaves through it.
        const float numerators[4] = {p1.y - (center.y - half.y), (center.x + half.x) - p1.x, (center.y + half.y) - p1.y,
                                     p1.x - (center.x - half.x)};
        const float denominators[4] = {-d.y, d.x, d.y, -d.x};
        float lower = 0.0f, upper = input.maxFraction;
        int index = -1;
        for (int i = 0; i < 4; ++i) {
            const float numerator = numerators[i], denominator = denominators[i];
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
        // Box2D's normals, turned by sin 0 and cos 0: every zero in them is +0.
        static constexpr float kNormalX[4] = {0.0f, 1.0f, 0.0f, -1.0f}, kNormalY[4] = {-1.0f, 0.0f, 1.0f, 0.0f};
        output->fraction = lower;
        output->normal.Set(kNormalX[index], kNormalY[index]);
        return true;
    }
};

}  // namespace engine
