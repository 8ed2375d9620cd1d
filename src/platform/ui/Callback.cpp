/*
 * Resolves a callback's target, argument and component at the moment it is invoked, then calls the
 * entry point by name through the type registry.
 */
#include "platform/ui/Callback.h"

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace engine {

bool Callback::Invoke(const Argument& widgetValue) const {
    GameObject* object = target.get();
    if (!object) return false;
    auto& registry = object->engine().System<TypeRegistry>();
    // The argument bound in the scene wins: a toggle's true is passed on when none is bound.
    const Argument& arg = std::holds_alternative<std::monostate>(argument) ? widgetValue : argument;
    if (component.empty()) return registry.SendMessage(*object, entry, arg);
    const TypeInfo* type = registry.Find(component);
    if (type) {
        // The first component of that type is called and its result returned; later ones are not
        // tried.
        for (const auto& c : object->Components())
            if (c->TypeIndex() == type->typeIndex) return registry.Invoke(*c, entry, arg);
    }
    object->engine().GetLog().Write(Log::Level::Warning, "No " + component + " on '" + object->name + "' for " + entry);
    return false;
}

}  // namespace engine
