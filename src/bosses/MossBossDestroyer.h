#pragma once
// The world-2 arena's crank weapon: set off by its crank, it runs a fixed distance
// per frame out to its end point and straight back, then releases the crank.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class DoorButton;

class MossBossDestroyer : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<MossBossDestroyer>& t);

    void Start() override;
    void Update() override;

    void Activate();
    void DeActivate();

    engine::Ref<engine::GameObject> endPosition;
    // World units per frame, not scaled by the frame time.
    float speed = 0;
    engine::Ref<DoorButton> crank;
    engine::Vec2 startPosition{};
    engine::Vec2 endPositionVector{};
    bool isActive = false;
};
