#pragma once
// Registers the start-up and scene-transition behaviours with the engine by name.
namespace engine {
class TypeRegistry;
}

void RegisterFlowTypes(engine::TypeRegistry& registry);
