/*
 * Answers a component's questions through its owning object, so an owner must be set first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Engine& Component::engine() const { return owner_->engine(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake only the flag changes; AwakeComponent reads it later.
    if (awoken_ && owner_->ActiveInHierarchy()) engine().NotifyEnabledChanged(*this, value);
}

}  // namespace engine
