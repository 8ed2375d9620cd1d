#pragma once
// What a renderer draws with; only the main texture's offset matters headlessly.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

struct Material {
    std::string name;
    Vec2 mainTextureOffset{};
};

}  // namespace engine
