#pragma once
// Exact sweep of one oriented box along a straight line against another, by
// separating axes: the overlap times along each axis form an interval, and the
// boxes touch exactly where all four intervals meet.
#include "platform/core/Math.h"

namespace engine {

struct OrientedBox {
    Vec2 center{};
    Vec2 half{};       // half extents along the box's own axes
    Vec2 axisX{1, 0};  // unit
    Vec2 axisY{0, 1};  // unit, axisX turned a quarter counter-clockwise

    static OrientedBox Make(Vec2 center, Vec2 half, float radians);
    // The point of the box nearest to p (p itself when inside).
    Vec2 ClosestPoint(Vec2 p) const;
    // Half size of the axis-aligned box around it.
    Vec2 AabbExtents() const;
};

struct SweepHit {
    bool hit = false;
    float distance = 0;  // 0 when the boxes already touch at the start
    Vec2 normal{};       // on the target, facing the moving box
};

// direction is a unit vector, or zero for a pure overlap test.
SweepHit SweepBox(const OrientedBox& moving, Vec2 direction, float distance, const OrientedBox& target);

}  // namespace engine
