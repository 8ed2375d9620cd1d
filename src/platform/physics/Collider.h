#pragma once
// Base of colliders. A collider on an object without its own rigid body hangs on
// the nearest rigid body up its parents, or is static. Switching it off (SetEnabled)
// ends its contacts at the next step; the exits are still delivered. When it is
// destroyed, its partners get their exits at once, while it still exists.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsMaterial.h"

namespace engine {

class PhysicsBackend;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // The material in use; null means the engine default friction.
    const PhysicsMaterialRef& SharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterialRef material);
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the collider, from its own size and offset.
    virtual Bounds GetBounds() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    virtual void ShapeChanged();

private:
    friend class PhysicsBackend;
    // Unscaled size of the collider's box.
    virtual Vec2 ShapeSize() const = 0;

    bool isTrigger_ = false;
    Vec2 offset_{};
    PhysicsMaterialRef material_;
    PhysicsBackend* backend_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
