#include "bosses/BossTriggerSecondWorld.h"

#include "platform/core/Engine.h"

void BossTriggerSecondWorld::Describe(engine::TypeBuilder<BossTriggerSecondWorld>& t) {
    t.Field("hasCutscenePlayed", &BossTriggerSecondWorld::hasCutscenePlayed);
}

void BossTriggerSecondWorld::Awake() {
    // One trigger per type outlives the restarts of its level; a newcomer leaves.
    if (engine().CountObjectsOfType<BossTriggerSecondWorld>() >= 2)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
}
