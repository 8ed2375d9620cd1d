#pragma once
// A box that shuttles between two points A and B, waiting a number of frames at
// each end. It moves by setting its position every frame or, as a physics
// platform that carries the player, by its velocity every physics step; a "Wall"
// stops it until its button starts it again.
#include <array>
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

class Box : public engine::Behaviour {
public:
    enum class State : std::int32_t { FromAtoB = 0, FromBtoA = 1 };
    friend constexpr std::array<const char*, 2> EnumNames(State) { return {"FromAtoB", "FromBtoA"}; }
    enum class Direction : std::int32_t { Vertical = 0, Horizontal = 1 };
    friend constexpr std::array<const char*, 2> EnumNames(Direction) { return {"Vertical", "Horizontal"}; }

    static void Describe(engine::TypeBuilder<Box>& t);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Activate();
    void DeActivate();

    bool isPlatform = false;
    engine::Ref<engine::GameObject> pointALeftLowest;
    engine::Ref<engine::GameObject> pointBRightHighest;
    float moveSpeed = 0;
    engine::Vec2 pointAVector{};
    engine::Vec2 pointBVector{};
    bool canMove = false;
    bool isActive = true;
    State boxState = State::FromAtoB;
    Direction moveDirection = Direction::Vertical;
    std::int32_t waitingTimeInLowerPosition = 0;
    std::int32_t waitingTimeInHigherPosition = 0;
    std::int32_t timerInteger = 0;

private:
    void StateMachine();
    void Move();
    void MoveWithPhysics();
    // The coordinate on the box's axis.
    float Along(engine::Vec2 p) const { return moveDirection == Direction::Horizontal ? p.x : p.y; }

    engine::Ref<engine::Rigidbody> myRigidbody;
};
