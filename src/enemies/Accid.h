#pragma once
// The water spout's jet: shot straight up by its pool, it falls back and parks
// at its start height. Its sprite points along its vertical motion.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Rigidbody;
}  // namespace engine

class Accid : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Accid>& t);

    void Start() override;
    void Update() override;

    // Called by the pool's Shoot.
    void ShootUp();

    engine::Vec2 StartingPosition() const { return startingPosition; }

private:
    engine::Vec2 startingPosition{};
    engine::Ref<engine::Rigidbody> myRigidbody;

public:
    // Upward launch velocity, units per second.
    float speed = 0;
};
