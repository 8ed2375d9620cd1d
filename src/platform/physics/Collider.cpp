/*
 * Stores a collider's settings and passes changes on to the physics backend, which knows the
 * collider by the slot obtained in Awake. Until then backend_ is null and the setters only store
 * their values.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (backend_) backend_->RemoveCollider(slot_, false);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Only the slot is passed, so the new flag has to be stored before this call.
    if (backend_) backend_->RebuildFixture(slot_);
}

void Collider::SetOffset(Vec2 offset) {
    // One NaN or infinite component rejects the whole offset: the old one stays and nothing is
    // reshaped.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider::SetSharedMaterial(PhysicsMaterialRef material) {
    if (material == material_) return;
    material_ = std::move(material);
    if (backend_) backend_->ApplyMaterial(slot_);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (backend_) return backend_->AttachedRigidbody(slot_);
    // Before Awake there is no slot to look up, so the hierarchy is searched.
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::ShapeChanged() {
    if (backend_) backend_->Reshape(slot_);
}

void Collider::Awake() {
    backend_ = &engine().System<PhysicsWorld>().Backend();
    slot_ = backend_->AddCollider(*this);
}

void Collider::OnEnable() {
    if (backend_) backend_->SetColliderSimulated(slot_, true);
}

void Collider::OnDisable() {
    if (backend_) backend_->SetColliderSimulated(slot_, false);
}

void Collider::OnDestroy() {
    if (backend_) backend_->RemoveCollider(slot_, true);
}

}  // namespace engine
