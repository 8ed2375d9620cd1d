#pragma once
// Hidden scenery drawn by the tilemap of its object: almost see-through while
// the player is inside its trigger, opaque again once the player leaves.
#include "platform/core/Behaviour.h"

namespace engine {
class Collider;
}

class SecretArea : public engine::Behaviour {
public:
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetAlpha(float alpha);
};
