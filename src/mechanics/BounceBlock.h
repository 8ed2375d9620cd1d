#pragma once
// A spring the player bounces off from above ("Bouncer"), or a launcher that
// throws a dashing player upward ("Launcher"); a button can reveal it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

class BounceBlock : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BounceBlock>& t);

    void Start() override;

    float GetForce() const { return bounceForce; }
    void Bounce();
    void Reveal();

private:
    engine::Animator* Animation();

    engine::Ref<engine::Animator> myAnimator;

public:
    float bounceForce = 0;
};
