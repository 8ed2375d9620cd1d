#pragma once
// The colliders that casts can find, in one bounding-box tree per layer, so that a
// cast pays only for the layers its mask holds (a look-out for the player's layer
// does not walk the ground around it). Kept in step with the Box2D fixtures by
// PhysicsBackend; the trees hold collider slots. Private to the physics room.
#include <cstdint>
#include <vector>

#include <box2d/b2_dynamic_tree.h>

#include "platform/physics/LayerMask.h"

namespace engine {

class CastIndex {
public:
    static constexpr int kLayers = 32;

    // Adds the collider, or moves it to its new box and layer. displacement: how far it
    // moved since the last placement (lets the tree grow its box the way it goes).
    void Place(int slot, int layer, const b2AABB& box, b2Vec2 displacement = {0, 0});
    void Remove(int slot);

    // f(slot) for each collider on the mask's layers whose box may overlap; false stops.
    template <class F>
    void Query(LayerMask mask, const b2AABB& box, F&& f) const;
    // f(input, slot) for each collider on the mask's layers whose box the ray may cross,
    // returning as Box2D's ray callbacks do: 0 stops, a fraction clips the ray, -1 goes on.
    template <class F>
    void RayCast(LayerMask mask, b2RayCastInput input, F&& f) const;

private:
    struct Entry {
        int layer = -1;  // -1: not in the index
        int proxy = -1;
    };
    template <class F>
    struct QueryAdapter {
        F& f;
        bool going = true;
        bool QueryCallback(int32 proxy) { return going = f(Slot(proxy)); }
        const b2DynamicTree* tree;
        int Slot(int32 proxy) const {
            return static_cast<int>(reinterpret_cast<std::uintptr_t>(tree->GetUserData(proxy)));
        }
    };
    template <class F>
    struct RayAdapter {
        F& f;
        const b2DynamicTree* tree;
        float fraction;  // the nearest hit so far clips the rays into the other layers
        bool stopped = false;
        float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
            const float value = f(input, static_cast<int>(reinterpret_cast<std::uintptr_t>(tree->GetUserData(proxy))));
            if (value == 0) stopped = true;
            if (value >= 0 && value < fraction) fraction = value;
            return value;
        }
    };

    b2DynamicTree trees_[kLayers];
    std::vector<Entry> entries_;   // by collider slot
    std::uint32_t populated_ = 0;  // layers with at least one collider
    int counts_[kLayers] = {};
};

template <class F>
void CastIndex::Query(LayerMask mask, const b2AABB& box, F&& f) const {
    for (std::uint32_t layers = mask.value & populated_; layers; layers &= layers - 1) {
        const b2DynamicTree& tree = trees_[__builtin_ctz(layers)];
        QueryAdapter<F> adapter{f, true, &tree};
        tree.Query(&adapter, box);
        if (!adapter.going) return;
    }
}

template <class F>
void CastIndex::RayCast(LayerMask mask, b2RayCastInput input, F&& f) const {
    for (std::uint32_t layers = mask.value & populated_; layers; layers &= layers - 1) {
        const b2DynamicTree& tree = trees_[__builtin_ctz(layers)];
        RayAdapter<F> adapter{f, &tree, input.maxFraction};
        tree.RayCast(&adapter, input);
        if (adapter.stopped) return;
        input.maxFraction = adapter.fraction;
    }
}

}  // namespace engine
