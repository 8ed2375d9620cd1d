#pragma once
// Registers the sound service with the engine by name.
namespace engine {
class TypeRegistry;
}

void RegisterAudioTypes(engine::TypeRegistry& registry);
