#pragma once
// Queries and settings of the current engine's physics world, as game code reads them.
// Casts report a collider that already holds the origin (or overlaps the box at
// its start) at distance 0. Triggers are hit too; switched-off colliders are not.
// Bodies are where the last physics step left them; an object moved by game code
// since is found at its new place after the next step. Bad input (NaN, zero
// direction outside every collider) finds nothing; distances are cut to 1e6.
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance,
                              LayerMask mask = LayerMask::DefaultRaycastLayers());
    // A box of that size turned by angle degrees (the game uses 0), swept along direction.
    static RaycastHit BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                              LayerMask mask = LayerMask::DefaultRaycastLayers());
    static Vec2 Gravity();
    static void SetGravity(Vec2 g);
    // Whether colliders on these two layers touch (default: all do).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
