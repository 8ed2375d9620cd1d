#pragma once
// A behaviour scenes may place on a boss cut-scene; its one entry point does nothing.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"

class BossCutscene : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BossCutscene>& t);

    void CutScene();
};
