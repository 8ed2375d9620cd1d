#pragma once
// A set of the 32 object layers.
#include <cstdint>

#include "platform/core/GameObject.h"

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;
    bool Contains(int layer) const { return (value >> layer) & 1u; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    // Every layer but the one that casts ignore.
    static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << GameObject::kIgnoreRaycastLayer)}; }
    static constexpr LayerMask Everything() { return {~0u}; }
};

}  // namespace engine
