/*
 * Start looks up the mask on this object and the sprite renderer through its parents, and Update
 * copies the sprite across.
 */
#include "mechanics/ShadowHelper.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

void ShadowHelper::Start() {
    mySpriteMask = gameObject().GetComponent<engine::SpriteMask>();
    parentSpriteRenderer = gameObject().GetComponentInParent<engine::SpriteRenderer>();
}

void ShadowHelper::Update() {
    engine::SpriteMask* mask = mySpriteMask.get();
    const engine::SpriteRenderer* renderer = parentSpriteRenderer.get();
    // Written only when the sprites differ; without either component nothing happens.
    if (mask && renderer && mask->sprite != renderer->sprite) mask->sprite = renderer->sprite;
}
