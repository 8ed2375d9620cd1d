#include "platform/physics/BoxSweep.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Half length of the box's shadow on a unit axis.
float Radius(const OrientedBox& b, Vec2 axis) {
    return b.half.x * std::fabs(Dot(b.axisX, axis)) + b.half.y * std::fabs(Dot(b.axisY, axis));
}

}  // namespace

OrientedBox OrientedBox::Make(Vec2 center, Vec2 half, float radians) {
    if (radians == 0) return {center, half, {1, 0}, {0, 1}};  // nearly every box: spare the cosine
    const float c = std::cos(radians), s = std::sin(radians);
    return {center, half, {c, s}, {-s, c}};
}

Vec2 OrientedBox::AabbExtents() const { return {Radius(*this, {1, 0}), Radius(*this, {0, 1})}; }

SweepHit SweepBox(const OrientedBox& moving, Vec2 direction, float distance, const OrientedBox& target) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const Vec2 axes[4] = {moving.axisX, moving.axisY, target.axisX, target.axisY};
    // Two boxes square to the world (nearly every cast) share their axes: the last two
    // would repeat the first two exactly, and change nothing.
    const bool square = moving.axisX == Vec2{1, 0} && moving.axisY == Vec2{0, 1} && target.axisX == Vec2{1, 0} &&
                        target.axisY == Vec2{0, 1};
    const int axisCount = square ? 2 : 4;
    float enter = -kInf, exit = kInf;
    Vec2 normal{};
    for (int i = 0; i < axisCount; ++i) {
        const Vec2 axis = axes[i];
        const float gap = Dot(target.center - moving.center, axis);
        const float reach = Radius(moving, axis) + Radius(target, axis);
        // The shadows overlap while the travelled offset s*t lies in [lo, hi]; touching counts.
        const float lo = gap - reach, hi = gap + reach;
        const float s = Dot(direction, axis);
        if (std::fabs(s) < 1e-9f) {
            if (lo > 0 || hi < 0) return {};
            continue;
        }
        float t1 = lo / s, t2 = hi / s;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            normal = s > 0 ? axis * -1.0f : axis;
        }
        if (t2 < exit) exit = t2;
        if (enter > exit) return {};
    }
    if (exit < 0 || enter > distance) return {};
    if (enter <= 0) return {true, 0, direction * -1.0f};
    return {true, enter, normal};
}

}  // namespace engine
