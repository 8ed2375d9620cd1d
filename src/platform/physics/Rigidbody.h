#pragma once
// A 2D rigid body on its object. Rotation is fixed (platformer bodies never spin).
// Settings made before the body joins the world (scene loading) are kept and applied then.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsBackend;

// Aligned to a line, whose first one holds what game code reads every frame: the
// velocity, a copy the physics backend keeps in step with the body.
class alignas(64) Rigidbody : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    Rigidbody();
    ~Rigidbody() override;

    // Non-finite values are ignored: they would poison the whole world.
    Vec2 Velocity() const { return velocity_; }
    // Inline, so that writing the velocity a body already has (a patrol or a run at a
    // steady speed, every frame) reads this line and nothing else. -0 and 0 differ here.
    void SetVelocity(Vec2 v) {
        if (!SameBits(v, velocity_)) SetChangedVelocity(v);
    }
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    BodyType GetBodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    float Mass() const { return mass_; }
    // Dynamic bodies only; kept above zero.
    void SetMass(float mass);
    // Moves to the point over the next physics step, carrying riders (kinematic bodies).
    void MovePosition(Vec2 target);
    Vec2 Position() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsBackend;
    void SetChangedVelocity(Vec2 v);

    PhysicsBackend* backend_ = nullptr;
    // In the world: the body's velocity, written wherever it may change. Before joining
    // and after leaving: the setting the body starts from.
    Vec2 velocity_{};
    int slot_ = -1;
    float gravityScale_ = 1;
    float mass_ = 1;
    BodyType bodyType_ = BodyType::Dynamic;
};

}  // namespace engine
