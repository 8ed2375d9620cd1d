/*
 * Forwards each static call to whichever physics world is current at that moment; no world is kept
 * between calls, so a change of current world shows at the next one. Casts bypass the world and
 * ask its backend, while gravity and the layer settings go through the world itself.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld& World() { return PhysicsWorld::Current(); }

}  // namespace

// Casts are made many times a step: straight to the backend.
RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return World().Backend().Raycast(origin, direction, distance, mask);
}

RaycastHit Physics::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask) {
    return World().Backend().BoxCast(origin, size, angle, direction, distance, mask);
}

Vec2 Physics::Gravity() { return World().Gravity(); }

void Physics::SetGravity(Vec2 g) { World().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().IsLayerCollisionIgnored(a, b); }

}  // namespace engine
