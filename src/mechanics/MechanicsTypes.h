#pragma once
// Registers the mechanics folder's behaviours by name.
namespace engine {
class TypeRegistry;
}

void RegisterMechanicsTypes(engine::TypeRegistry& registry);
