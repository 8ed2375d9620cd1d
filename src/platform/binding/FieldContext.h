#pragma once
// What a field reader needs from the scene being read: references to its
// objects, components, templates and assets, and a way to report a bad value.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Template.h"

namespace engine {

class Component;
class GameObject;

class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object a reference value names; nullptr for a null reference.
    virtual GameObject* ObjectFor(const nlohmann::json& ref) = 0;
    // The component a reference value names; nullptr for a null reference.
    virtual Component* ComponentFor(const nlohmann::json& ref) = 0;
    virtual TemplateRef TemplateFor(const nlohmann::json& ref) = 0;
    // A shared asset (clip, material, animation controller) by kind and value.
    virtual std::shared_ptr<const void> AssetFor(const std::string& kind, const nlohmann::json& ref) = 0;
    // Throws the loader's error, naming the current file, object and field.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
};

}  // namespace engine
