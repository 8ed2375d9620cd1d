#include "bosses/BossTriggerWorldThree.h"

#include "platform/core/Engine.h"

void BossTriggerWorldThree::Describe(engine::TypeBuilder<BossTriggerWorldThree>& t) {
    t.Field("hasCutscenePlayed", &BossTriggerWorldThree::hasCutscenePlayed);
}

void BossTriggerWorldThree::Awake() {
    // One trigger per type outlives the restarts of its level; a newcomer leaves.
    if (engine().CountObjectsOfType<BossTriggerWorldThree>() >= 2)
        engine().Destroy(gameObject());
    else
        engine().DontDestroyOnLoad(gameObject());
}
