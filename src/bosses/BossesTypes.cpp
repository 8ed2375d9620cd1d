#include "bosses/BossesTypes.h"

#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "bosses/MossBossDestroyer.h"
#include "platform/binding/TypeRegistry.h"

void RegisterBossesTypes(engine::TypeRegistry& registry) {
    registry.Register<BossTrigger>("BossTrigger");
    registry.Register<BossTriggerSecondWorld>("BossTriggerSecondWorld");
    registry.Register<BossTriggerWorldThree>("BossTriggerWorldThree");
    registry.Register<MossBossDestroyer>("MossBossDestroyer");
}
