/*
 * Moves follow cameras once a frame and tells which camera is the main one and where it shows
 * from. The system exists once some CameraFollow has awoken; from then on the engine's Advance
 * pass has it call Follow on enabled followers on active objects.
 */
#include "platform/camera/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/shake/CameraShakeSystem.h"

namespace engine {
namespace {

class CameraSystem final : public EngineSystem {
public:
    explicit CameraSystem(Engine& engine) : engine_(engine) {}
    // After animations: the frame's moves are done.
    int Order() const override { return 100; }
    void Advance(float, float) override {
        engine_.ForEachObjectOfType<CameraFollow>([](CameraFollow& f) {
            if (f.IsEnabled()) f.Follow();
        });
    }

private:
    Engine& engine_;
};

}  // namespace

Camera* Camera::Main(const Engine& engine) {
    Camera* main = nullptr;
    engine.ForEachObjectOfType<Camera>([&](Camera& c) {
        if (!main && c.IsEnabled() && c.gameObject().CompareTag("MainCamera")) main = &c;
    });
    return main;
}

Vec3 Camera::Position() const { return gameObject().Position(); }

Vec3 Camera::ViewPosition() const {
    const Vec3 shake = engine().System<CameraShakeSystem>().CameraOffset();
    const Vec3 p = Position();
    return {p.x + shake.x, p.y + shake.y, p.z + shake.z};
}

// Asking for the system creates it on first use; without this, nothing would call Follow.
void CameraFollow::Awake() { engine().System<CameraSystem>(); }

void CameraFollow::Follow() {
    GameObject* t = target.get();
    if (!t || !t->ActiveInHierarchy()) return;
    const Vec3 to = t->Position();
    const Vec3 at = gameObject().Position();
    const Vec3 next{to.x + offset.x, to.y + offset.y, at.z};
    // Writes only on a change, so a target at rest causes no transform write.
    if (!(next == at)) gameObject().SetPosition(next);
}

}  // namespace engine
