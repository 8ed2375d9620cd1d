/*
 * Keeps a body's settings in its own fields and passes changes on to the physics backend once
 * Awake has set backend_ and slot_. Before that the setters just store their value. Enabling,
 * disabling and removal follow the component's life cycle and name the body by its slot.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kMinMass = 1e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (backend_) backend_->RemoveBody(slot_, false);
}

void Rigidbody::SetChangedVelocity(Vec2 v) {
    if (!Finite(v)) return;
    velocity_ = v;
    if (backend_) backend_->SetVelocity(slot_, v);
}

void Rigidbody::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    // Stored first, because the backend is handed only the slot and not the new value; the body
    // type and the mass below follow the same order.
    gravityScale_ = scale;
    if (backend_) backend_->ApplyGravityScale(slot_);
}

void Rigidbody::SetBodyType(BodyType type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (backend_) backend_->ApplyBodyType(slot_);
}

void Rigidbody::SetMass(float mass) {
    // NaN fails the comparison below and would be stored, so it is refused here. A mass of 0 or -5
    // becomes 0.0001.
    if (!std::isfinite(mass)) return;
    mass_ = mass < kMinMass ? kMinMass : mass;
    if (backend_) backend_->ApplyMass(slot_);
}

void Rigidbody::MovePosition(Vec2 target) {
    if (!Finite(target)) return;
    if (backend_) {
        backend_->MovePosition(slot_, target);
    } else {
        // Outside the world the object moves at once, and its depth z is kept.
        const Vec3 p = gameObject().Position();
        gameObject().SetPosition({target.x, target.y, p.z});
    }
}

Vec2 Rigidbody::Position() const { return backend_ ? backend_->Position(slot_) : gameObject().Position().xy(); }

void Rigidbody::Awake() {
    backend_ = &engine().System<PhysicsWorld>().Backend();
    slot_ = backend_->AddBody(*this);
}

void Rigidbody::OnEnable() {
    if (backend_) backend_->SetBodyEnabled(slot_, true);
}

void Rigidbody::OnDisable() {
    if (backend_) backend_->SetBodyEnabled(slot_, false);
}

void Rigidbody::OnDestroy() {
    if (backend_) backend_->RemoveBody(slot_, true);
}

}  // namespace engine
