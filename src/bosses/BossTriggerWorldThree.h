#pragma once
// World 3's boss trigger. Survives scene loads as the single one of its type, so
// the intro cut-scene is remembered across the restarts that follow deaths.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"

class BossTriggerWorldThree : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BossTriggerWorldThree>& t);

    void Awake() override;

    bool HasCutscenePlayed() const { return hasCutscenePlayed; }

private:
    bool hasCutscenePlayed = false;
};
