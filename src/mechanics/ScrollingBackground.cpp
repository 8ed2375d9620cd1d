/*
 * Moves a background in one of two exclusive modes chosen by isAlwaysScrolling: Update places the
 * object from the camera's position, while FixedUpdate shifts the texture and leaves the object
 * where it is. Start records the start position, the camera and the renderer that these modes
 * read, so nothing moves correctly before it has run.
 */
#include "mechanics/ScrollingBackground.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

void ScrollingBackground::Describe(engine::TypeBuilder<ScrollingBackground>& t) {
    t.Field("startPosX", &ScrollingBackground::startPosX);
    t.Field("startPosY", &ScrollingBackground::startPosY);
    t.Field("scrollSpeedX", &ScrollingBackground::scrollSpeedX);
    t.Field("scrollSpeedY", &ScrollingBackground::scrollSpeedY);
    t.Field("isAlwaysScrolling", &ScrollingBackground::isAlwaysScrolling);
    t.Field("offset", &ScrollingBackground::offset);
}

void ScrollingBackground::Start() {
    const engine::Vec3 p = gameObject().Position();
    startPosX = p.x;
    startPosY = p.y;
    mainCamera = engine::Camera::Main(engine());
    // Its own instance: other backgrounds drawn with the same material keep still.
    myRenderer = gameObject().GetComponent<engine::Renderer>();
    if (auto* renderer = myRenderer.get()) renderer->GetMaterial();
    // Taken once and from the horizontal speed alone: a later change of scrollSpeedX does not
    // reach the texture scroll.
    offset = {scrollSpeedX, 0};
}

void ScrollingBackground::Update() {
    if (isAlwaysScrolling) return;
    const engine::Camera* camera = mainCamera.get();
    if (!camera) return;
    const engine::Vec3 c = camera->Position();
    // Computed from the start position each time, not added up, so no error builds up: start 2,
    // factor 0.5 and camera x 10 give x = 7.
    const engine::Vec3 to{startPosX + c.x * scrollSpeedX, startPosY + c.y * scrollSpeedY, 0};
    // Unchanged while the camera stands: not written again (a write costs the physics a re-sync).
    if (!(gameObject().Position() == to)) gameObject().SetPosition(to);
}

void ScrollingBackground::FixedUpdate() {
    if (!isAlwaysScrolling) return;
    engine::Renderer* renderer = myRenderer.get();
    if (!renderer) return;
    engine::Material& material = renderer->GetMaterial();
    // DeltaTime makes offset a rate per second: 0.1 shifts the texture by 1 in ten seconds.
    material.mainTextureOffset = material.mainTextureOffset + offset * engine::Time::DeltaTime();
}
