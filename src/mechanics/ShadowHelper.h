#pragma once
// Keeps a sprite mask in the shape of the sprite above it, frame by frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class SpriteMask;
class SpriteRenderer;
}  // namespace engine

class ShadowHelper : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SpriteMask> mySpriteMask;
    engine::Ref<engine::SpriteRenderer> parentSpriteRenderer;
};
