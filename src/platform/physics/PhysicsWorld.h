#pragma once
// The physics room: owns the 2D world of rigid bodies and colliders.
// Each fixed step: objects moved by game code are brought into the world, the
// world steps once, bodies' positions are written back to their objects, then
// the contact handlers run (enters and exits, then stays).
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;
class PhysicsBackend;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The world of the engine that game code talks to (made on first use). Casts ask for
    // it many times a step, so it is kept at hand rather than looked up among the systems.
    static PhysicsWorld& Current() {
        const Engine* engine = Engine::CurrentOrNull();
        if (engine == currentEngine_ && engine) [[likely]]
            return *current_;
        return FindCurrent();
    }

    void FixedStep(float stepSeconds) override;

    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    RaycastHit BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask);
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IsLayerCollisionIgnored(int a, int b) const;

private:
    friend class Collider;
    friend class Physics;
    friend class Rigidbody;
    PhysicsBackend& Backend() { return *backend_; }
    // Once per engine, or after its world went (cold: kept out of the casts' path).
    [[gnu::cold]] static PhysicsWorld& FindCurrent();

    std::unique_ptr<PhysicsBackend> backend_;
    // The last world Current found, and its engine; cleared when that world goes.
    static inline const Engine* currentEngine_ = nullptr;
    static inline PhysicsWorld* current_ = nullptr;
};

}  // namespace engine
