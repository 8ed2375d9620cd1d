#pragma once
// Registers the player folder's behaviours by name.
namespace engine {
class TypeRegistry;
}

void RegisterPlayerTypes(engine::TypeRegistry& registry);
