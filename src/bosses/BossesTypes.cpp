/*
 * Enters the boss triggers, the bosses and their helper behaviours into the type registry. Each
 * string is the name a type is known by in scene data, so renaming a class must leave its string
 * unchanged or scenes that use it stop resolving. Registration has to come before a scene using
 * these types is checked or built, and a new behaviour needs its own line here.
 */
#include "bosses/BossesTypes.h"

#include "bosses/BossCutscene.h"
#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "bosses/ContraptionBoss.h"
#include "bosses/CutScene.h"
#include "bosses/MossBoss.h"
#include "bosses/MossBossDestroyer.h"
#include "bosses/MossBossProjectile.h"
#include "bosses/MossBossSecondPhase.h"
#include "bosses/ScreamWave.h"
#include "bosses/WorldThreeBoss.h"
#include "platform/binding/TypeRegistry.h"

void RegisterBossesTypes(engine::TypeRegistry& registry) {
    registry.Register<BossTrigger>("BossTrigger");
    registry.Register<BossTriggerSecondWorld>("BossTriggerSecondWorld");
    registry.Register<BossTriggerWorldThree>("BossTriggerWorldThree");
    registry.Register<MossBossDestroyer>("MossBossDestroyer");
    registry.Register<ContraptionBoss>("ContraptionBoss");
    registry.Register<MossBoss>("MossBoss");
    registry.Register<MossBossProjectile>("MossBossProjectile");
    registry.Register<MossBossSecondPhase>("MossBossSecondPhase");
    registry.Register<WorldThreeBoss>("WorldThreeBoss");
    registry.Register<ScreamWave>("ScreamWave");
    registry.Register<CutScene>("CutScene");
    registry.Register<BossCutscene>("BossCutscene");
}
