#pragma once
// A door that slides from where it stands in the scene (closed) to an open point
// and back; its buttons open and close it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class Door : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Door>& t);

    void Start() override;
    void Update() override;

    void Open();
    void Close();

    bool IsOpen() const { return isOpen; }

    engine::Ref<engine::GameObject> openPos;
    engine::Vec2 openPosition{};
    engine::Vec2 closedPosition{};

private:
    bool isOpen = false;

public:
    // Closing speed in units per second; a door opens at half of it.
    float speed = 0;
};
