#pragma once
// A camera is its object's position. The main camera is the first active camera
// whose object carries the tag "MainCamera"; it shows the scene from its position
// displaced by the camera shakes that sources emit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class GameObject;

class Camera final : public Component {
public:
    static Camera* Main(const Engine& engine);
    Vec3 Position() const;
    // Where it shows from: its position plus the shakes' offset. Scenery that follows
    // the camera reads Position(), so a shake does not drag the background along.
    Vec3 ViewPosition() const;
};

// Moves its object (a camera) to the target's position plus an offset, once a
// frame after the per-frame handlers; z stays where it is.
class CameraFollow final : public Component {
public:
    Ref<GameObject> target;
    Vec2 offset{};

    void Awake() override;
    void Follow();
};

}  // namespace engine
