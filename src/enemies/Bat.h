#pragma once
// The bat: rests at home until the player dashes through the space below it,
// then flies at the player until ground lies just below it, and flies home.
// Faces +x at scale +1.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Animator;
}  // namespace engine

class Bat : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Bat>& t);

    void Start() override;
    void Update() override;

    bool IsAttacking() const { return isAttacking; }

private:
    bool CheckForPlayer() const;
    bool CheckForPlayerDash() const;
    bool CheckForWall() const;
    void Fly();
    void Face(float side);

public:
    float hearingRange = 0;
    engine::LayerMask playerLayer{};
    engine::LayerMask groundLayer{};
    float speed = 0;
    // Home: where the bat stood when it started.
    engine::Vec2 startPosition{};

private:
    engine::Ref<engine::Animator> myAnimator;
    bool isAttacking = false;
};
