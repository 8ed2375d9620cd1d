#pragma once
// An object description that is not placed in the scene; Instantiate builds copies of it.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    // Adds the components (with their field values) and children to a fresh object.
    std::function<void(GameObject&)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
