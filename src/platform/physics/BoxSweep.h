#pragma once
// Exact sweep of one oriented box along a straight line against another, by
// separating axes: the overlap times along each axis form an interval, and the
// boxes touch exactly where all four intervals meet.
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Math.h"

namespace engine {

struct OrientedBox {
    Vec2 center{};
    Vec2 half{};         // half extents along the box's own axes
    Vec2 axisX{1, 0};    // unit
    Vec2 axisY{0, 1};    // unit, axisX turned a quarter counter-clockwise
    bool square = true;  // the axes are the world's: found once, asked of every candidate

    // Square to the world (nearly every box), no cosine is taken, and the box is its own
    // axis-aligned box.
    static OrientedBox Make(Vec2 center, Vec2 half, float radians) {
        return radians == 0 ? OrientedBox{center, half} : Turned(center, half, radians);
    }
    static OrientedBox Turned(Vec2 center, Vec2 half, float radians);
    // The point of the box nearest to p (p itself when inside).
    Vec2 ClosestPoint(Vec2 p) const;
    // Half size of the axis-aligned box around it.
    Vec2 AabbExtents() const { return Square() ? half : TurnedExtents(); }
    Vec2 TurnedExtents() const;
    // Whether its axes are the world's (then it is its own axis-aligned box).
    bool Square() const { return square; }
};

inline Vec2 OrientedBox::ClosestPoint(Vec2 p) const {
    const Vec2 d = p - center;
    float u = d.x * axisX.x + d.y * axisX.y, v = d.x * axisY.x + d.y * axisY.y;
    u = std::fmax(-half.x, std::fmin(half.x, u));
    v = std::fmax(-half.y, std::fmin(half.y, v));
    return center + axisX * u + axisY * v;
}

struct SweepHit {
    bool hit = false;
    float distance = 0;  // 0 when the boxes already touch at the start
    Vec2 normal{};       // on the target, facing the moving box
};

// direction is a unit vector, or zero for a pure overlap test.
SweepHit SweepBox(const OrientedBox& moving, Vec2 direction, float distance, const OrientedBox& target);

// The sweep's meeting interval, narrowed one separating axis at a time.
class SweepInterval {
public:
    // One axis: gap and reach of the shadows on it, s the direction's part along it.
    // False when the boxes cannot meet along it.
    bool Narrow(float gap, float reach, float s, Vec2 axis) {
        // The shadows overlap while the travelled offset s*t lies in [lo, hi]; touching counts.
        const float lo = gap - reach, hi = gap + reach;
        if (std::fabs(s) < 1e-9f) return !(lo > 0 || hi < 0);
        float t1 = lo / s, t2 = hi / s;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter_) {
            enter_ = t1;
            normal_ = s > 0 ? axis * -1.0f : axis;
        }
        if (t2 < exit_) exit_ = t2;
        return !(enter_ > exit_);
    }
    SweepHit Hit(Vec2 direction, float distance) const {
        if (exit_ < 0 || enter_ > distance) return {};
        if (enter_ <= 0) return {true, 0, direction * -1.0f};
        return {true, enter_, normal_};
    }

private:
    float enter_ = -std::numeric_limits<float>::infinity(), exit_ = std::numeric_limits<float>::infinity();
    Vec2 normal_{};
};

// The same sweep when both boxes are square to the world (nearly every cast), as a slab
// test on their extents: the same answers to the bit, without the generic axis loop.
// moving: centre and half extents of a box with the world's axes; target.Square().
inline SweepHit SweepSquareBox(Vec2 center, Vec2 half, Vec2 direction, float distance, const OrientedBox& target) {
    SweepInterval interval;
    if (!interval.Narrow(target.center.x - center.x, half.x + target.half.x, direction.x, {1, 0})) return {};
    if (!interval.Narrow(target.center.y - center.y, half.y + target.half.y, direction.y, {0, 1})) return {};
    return interval.Hit(direction, distance);
}

}  // namespace engine
