#pragma once
// Friction and bounciness shared by colliders (an asset: scenes name it).
#include <memory>
#include <string>

namespace engine {

struct PhysicsMaterial {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

using PhysicsMaterialRef = std::shared_ptr<const PhysicsMaterial>;

}  // namespace engine
