#pragma once
// A platform that plays its crumbling animation while the player stands on it;
// what crumbling does to the platform is the animation's.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

class DisappearingPlatform : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<DisappearingPlatform>& t);

    void Start() override;
    void Update() override;

private:
    bool IsPlayerOnMe() const;

    engine::Ref<engine::Animator> myAnimator;
    engine::Ref<engine::BoxCollider> myBoxCollider;

public:
    engine::LayerMask playerLayer{};
};
