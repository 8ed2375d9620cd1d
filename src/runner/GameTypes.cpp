/*
 * Fills one type registry with the engine's and the game's component types, then reads a scene set
 * against it and hands the set to the engine.
 */
#include "runner/GameTypes.h"

#include "audio/AudioTypes.h"
#include "bosses/BossesTypes.h"
#include "enemies/EnemiesTypes.h"
#include "flow/FlowTypes.h"
#include "mechanics/MechanicsTypes.h"
#include "menus/MenusTypes.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/scene/RegisterEngineTypes.h"
#include "platform/scene/SceneSet.h"
#include "player/PlayerTypes.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
    engine::RegisterEngineTypes(registry);
    RegisterAudioTypes(registry);
    RegisterFlowTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterMechanicsTypes(registry);
    RegisterEnemiesTypes(registry);
    RegisterBossesTypes(registry);
    RegisterMenusTypes(registry);
}

bool LoadContent(engine::Engine& engine, const std::string& folder, std::string& error,
                 std::map<int, std::string>* sceneNames) {
    // Must come before Read, which is given this registry: a type left out of RegisterGameTypes is
    // not in it when the scenes are read.
    RegisterGameTypes(engine.System<engine::TypeRegistry>());
    try {
        engine::SceneSet set = engine::SceneSet::Read(folder, engine.System<engine::TypeRegistry>());
        set.RegisterWith(engine);
        if (sceneNames) *sceneNames = set.SceneNames();
        return true;
    } catch (const std::exception& e) {
        // The fault goes both to the log and to the caller; Runner::Prepare drops the returned
        // copy because its log sink has already printed the line.
        engine.GetLog().Write(engine::Log::Level::Error, e.what());
        error = e.what();
        return false;
    }
}
