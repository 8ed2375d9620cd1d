#pragma once
// The one collectible of a level: the player who touches it carries the gem to the exit.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class Gem : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Gem>& t);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Animation event at the end of the pickup animation.
    void DestroyYourself();

    bool IsPickedUp() const { return isPickedUp; }

private:
    engine::Ref<engine::Animator> myAnimator;
    bool isPickedUp = false;
};
