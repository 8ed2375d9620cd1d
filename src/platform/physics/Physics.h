#pragma once
// Queries and settings of the current engine's physics world, as game code reads them.
// Casts report a collider that already holds the origin (or overlaps the box at
// its start) at distance 0. Triggers are hit too.
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance,
                              LayerMask mask = LayerMask::DefaultRaycastLayers());
    // Axis-aligned box (angle 0 is all the game uses).
    static RaycastHit BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                              LayerMask mask = LayerMask::DefaultRaycastLayers());
    static Vec2 Gravity();
    static void SetGravity(Vec2 g);
    // Whether colliders on these two layers touch (default: all do).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
