#pragma once
// A 2D rigid body on its object. Rotation is fixed (platformer bodies never spin).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Rigidbody : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    Rigidbody();
    ~Rigidbody() override;

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float GravityScale() const;
    void SetGravityScale(float scale);
    BodyType GetBodyType() const;
    void SetBodyType(BodyType type);
    float Mass() const;
    void SetMass(float mass);
    // Kinematic bodies: moves to the point over the next physics step, carrying riders.
    void MovePosition(Vec2 target);
    Vec2 Position() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    struct State;
    State* state_ = nullptr;  // owned by the physics world
};

}  // namespace engine
