#pragma once
// Registers the menus folder's behaviours by name.
namespace engine {
class TypeRegistry;
}

void RegisterMenusTypes(engine::TypeRegistry& registry);
