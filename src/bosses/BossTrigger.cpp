#include "bosses/BossTrigger.h"

#include "platform/core/Engine.h"

void BossTrigger::Describe(engine::TypeBuilder<BossTrigger>& t) {
    t.Field("hasCutscenePlayed", &BossTrigger::hasCutscenePlayed);
}

void BossTrigger::Awake() {
    // One trigger per type outlives the restarts of its level; a newcomer leaves.
    if (engine().CountObjectsOfType<BossTrigger>() >= 2)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
}
