#pragma once
// A switch: a pressure button held down by whatever lies on it, or a crank that
// the player's touch presses and only its weapon releases. A press opens its
// doors, reveals its bounce block, stops its spikes' animations, starts its
// platform and sets off its weapon; a release closes the doors and stops the platform.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class SpriteRenderer;
}  // namespace engine

class BounceBlock;
class Box;
class Door;
class MossBossDestroyer;

class DoorButton : public engine::Behaviour {
public:
    enum class Type : std::int32_t { Button = 0, Crank = 1 };
    friend constexpr std::array<const char*, 2> EnumNames(Type) { return {"Button", "Crank"}; }

    static void Describe(engine::TypeBuilder<DoorButton>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Activate();
    void DeActivate();

    std::vector<engine::Ref<Door>> doors;
    engine::Ref<BounceBlock> bounceBlock;
    std::vector<engine::Ref<engine::Animator>> spikes;
    engine::Ref<Box> platform;
    engine::Ref<MossBossDestroyer> weaponToActivate;
    Type myType = Type::Button;
    bool isPressed = false;

private:
    bool IsSomethingOnIt() const;

    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::SpriteRenderer> mySpriteRenderer;
};
