#include "platform/physics/BoxSweep.h"

#include <cmath>

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Half length of the box's shadow on a unit axis.
float Radius(const OrientedBox& b, Vec2 axis) {
    return b.half.x * std::fabs(Dot(b.axisX, axis)) + b.half.y * std::fabs(Dot(b.axisY, axis));
}

}  // namespace

OrientedBox OrientedBox::Turned(Vec2 center, Vec2 half, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // Turned by a whole number of turns, or too little to show, it may still be square.
    return {center, half, {c, s}, {-s, c}, Vec2{c, s} == Vec2{1, 0} && Vec2{-s, c} == Vec2{0, 1}};
}

Vec2 OrientedBox::TurnedExtents() const { return {Radius(*this, {1, 0}), Radius(*this, {0, 1})}; }

SweepHit SweepBox(const OrientedBox& moving, Vec2 direction, float distance, const OrientedBox& target) {
    const Vec2 axes[4] = {moving.axisX, moving.axisY, target.axisX, target.axisY};
    // Two boxes square to the world (nearly every cast) share their axes: the last two
    // would repeat the first two exactly, and change nothing.
    const bool square = moving.Square() && target.Square();
    const int axisCount = square ? 2 : 4;
    SweepInterval interval;
    for (int i = 0; i < axisCount; ++i) {
        const Vec2 axis = axes[i];
        const float gap = Dot(target.center - moving.center, axis);
        const float reach = Radius(moving, axis) + Radius(target, axis);
        if (!interval.Narrow(gap, reach, Dot(direction, axis), axis)) return {};
    }
    return interval.Hit(direction, distance);
}

}  // namespace engine
