#pragma once
// Every component type that scene files may name, engine and game alike,
// and loading a scene set with them.
#include <map>
#include <string>

#include "platform/core/Engine.h"

namespace engine {
class TypeRegistry;
}

void RegisterGameTypes(engine::TypeRegistry& registry);
// Registers every type and the scene set in the folder with the engine; sceneNames
// gets each scene's name by build index. A fault is an error line of the engine's log.
bool LoadContent(engine::Engine& engine, const std::string& folder, std::string& error,
                 std::map<int, std::string>* sceneNames = nullptr);
