#pragma once
// Registers the bosses folder's behaviours by name.
namespace engine {
class TypeRegistry;
}

void RegisterBossesTypes(engine::TypeRegistry& registry);
