#pragma once
// A named piece of sound data; headless, so only its name and length matter.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f;  // seconds
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
