#pragma once
// Small value types and the vector helpers the game relies on.
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
};

// Equal to the bit, so that -0 and 0 differ (== holds them equal): what a write that
// may be left out must leave as it was.
inline bool SameBits(Vec2 a, Vec2 b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// b when a is within d of b, else a moved by d straight toward b.
inline Vec3 MoveTowards(Vec3 a, Vec3 b, float d) {
    Vec3 delta = b - a;
    float dist = delta.Length();
    if (dist <= d || dist == 0.0f) return b;
    return a + delta * (d / dist);
}

inline Vec2 MoveTowards(Vec2 a, Vec2 b, float d) { return MoveTowards(Vec3(a), Vec3(b), d).xy(); }

// Signed angle in degrees from `from` to `to`, positive counter-clockwise.
inline float SignedAngle(Vec2 from, Vec2 to) {
    float cross = from.x * to.y - from.y * to.x;
    float dot = from.x * to.x + from.y * to.y;
    return std::atan2(cross, dot) * 57.29578f;
}

// Positions count as equal when their squared distance is below 1e-10.
inline bool Approximately(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 9.9999994e-11f; }
inline bool Approximately(Vec2 a, Vec2 b) { return (a - b).SqrLength() < 9.9999994e-11f; }

}  // namespace engine
