#pragma once
// Base of everything attached to a GameObject: engine components and game behaviours.
#include <cstddef>
#include <cstdint>

#include "platform/core/Object.h"

namespace engine {

class Engine;
class GameObject;

class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;

    // A switched-off component keeps its state but gets no handlers.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyRequested() const { return destroyRequested_; }
    bool HasAwoken() const { return awoken_; }
    int TypeIndex() const { return typeIndex_; }
    // Whether it derives from Behaviour (cheaper than a dynamic_cast in hot loops).
    bool IsBehaviour() const { return isBehaviour_; }

    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    int typeIndex_ = -1;
    std::uint32_t typeSlot_ = 0;  // position in the engine's index by type
    bool enabled_ = true;
    bool awoken_ = false;
    bool destroyRequested_ = false;
    bool isBehaviour_ = false;
};

}  // namespace engine
