/*
 * Passes physics calls on to the backend it owns and looks after the static pair that Current
 * reads. FindCurrent fills the pair with a world and its engine, and the destructor empties it, so
 * the next Current looks the world up again instead of returning a destroyed one. Layer numbers
 * are checked here before they reach the backend.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"

namespace engine {
namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < GameObject::kLayerCount; }

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : backend_(std::make_unique<PhysicsBackend>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
    // The remembered world may belong to another engine, and then its pair has to stay.
    if (current_ != this) return;
    current_ = nullptr;
    currentEngine_ = nullptr;
}

PhysicsWorld& PhysicsWorld::FindCurrent() {
    Engine& engine = Engine::Current();
    current_ = &engine.System<PhysicsWorld>();
    currentEngine_ = &engine;
    return *current_;
}

void PhysicsWorld::FixedStep(float stepSeconds) { backend_->Step(stepSeconds); }

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return backend_->Raycast(origin, direction, distance, mask);
}

RaycastHit PhysicsWorld::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask) {
    return backend_->BoxCast(origin, size, angle, direction, distance, mask);
}

Vec2 PhysicsWorld::Gravity() const { return backend_->Gravity(); }

void PhysicsWorld::SetGravity(Vec2 g) { backend_->SetGravity(g); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (ValidLayer(a) && ValidLayer(b)) backend_->IgnoreLayerCollision(a, b, ignore);
}

// A pair with a layer out of range, kLayerCount itself included, counts as not ignored.
bool PhysicsWorld::IsLayerCollisionIgnored(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && backend_->IsLayerCollisionIgnored(a, b);
}

}  // namespace engine
