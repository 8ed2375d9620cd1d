#pragma once
// A background that follows the main camera by parallax factors, or that only
// scrolls its texture (its renderer's own material) at a steady speed.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

class ScrollingBackground : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ScrollingBackground>& t);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    float startPosX = 0;
    float startPosY = 0;
    float scrollSpeedX = 0;
    float scrollSpeedY = 0;
    // "If not enabled, only scrolls if the camera moves."
    bool isAlwaysScrolling = false;

private:
    // Its renderer, drawing with a material instance of its own.
    engine::Ref<engine::Renderer> myRenderer;

public:
    engine::Vec2 offset{};

private:
    engine::Ref<engine::Camera> mainCamera;
};
