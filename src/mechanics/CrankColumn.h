#pragma once
// A column that moves to its end point while active and back to its start
// otherwise, a fixed distance per frame (so it moves on while the game is paused).
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class CrankColumn : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CrankColumn>& t);

    void Start() override;
    void Update() override;

    void Activate();
    void DeActivate();

    engine::Ref<engine::GameObject> endPosition;
    // World units per frame, not scaled by the frame time.
    float speed = 0;
    engine::Vec2 startPosition{};
    engine::Vec2 endPositionVector{};
    bool isActive = false;
};
