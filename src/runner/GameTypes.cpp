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

bool LoadContent(engine::Engine& engine, const std::string& folder, std::string& error) {
    RegisterGameTypes(engine.System<engine::TypeRegistry>());
    return engine::SceneSet::Load(engine, folder, &error);
}
