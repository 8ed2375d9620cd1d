#pragma once
// Decides which fixtures may touch: both colliders switched on and their layers
// not ignoring each other. Replaces Box2D's own 16-bit filter bits. Private to the physics room.
#include <array>
#include <cstdint>

#include <box2d/box2d.h>

namespace engine {

class PhysicsBackend;

class LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsBackend& backend) : backend_(backend) { ignored_.fill(0); }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    void SetIgnored(int a, int b, bool ignore);
    bool IsIgnored(int a, int b) const { return (ignored_[static_cast<unsigned>(a)] >> b) & 1u; }

private:
    const PhysicsBackend& backend_;
    std::array<std::uint32_t, 32> ignored_;  // row per layer: bit set = no contact
};

}  // namespace engine
