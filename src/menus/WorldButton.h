#pragma once
// A world's button on the world selection: takes touches only once the world is
// open, shows it by its animation, and shows the world's hard-mode label once all
// ten gems of the world are collected.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class WorldButton : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<WorldButton>& t);

    void Start() override;

    // Lets the button's image take touches exactly while the world is open.
    void SetLevelAccessibilityOnButton();

private:
    engine::Ref<engine::Animator> myAnimator;

public:
    bool isWorldAccessible = false;
    // The level whose completion opens this world.
    std::int32_t levelIndex = 0;
    std::int32_t worldNumber = 0;
    engine::Ref<engine::GameObject> hardModeText;
};
