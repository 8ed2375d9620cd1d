/*
 * Fades this object's tilemap: a stay event from an object tagged Player sets alpha 0.2, and the
 * matching exit event sets it back to 1.
 */
#include "mechanics/SecretArea.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Tilemap.h"

void SecretArea::OnTriggerStay(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) SetAlpha(0.2f);
}

void SecretArea::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) SetAlpha(1);
}

void SecretArea::SetAlpha(float alpha) {
    // Replaces the whole colour, so any other tint turns white.
    if (auto* tilemap = gameObject().GetComponent<engine::Tilemap>()) tilemap->color = {1, 1, 1, alpha};
}
