#pragma once
// Registers the enemies folder's behaviours by name.
namespace engine {
class TypeRegistry;
}

void RegisterEnemiesTypes(engine::TypeRegistry& registry);
