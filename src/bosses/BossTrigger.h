#pragma once
// World 1's boss trigger. Survives scene loads as the single one of its type, so
// the intro cut-scene is remembered across the restarts that follow deaths.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"

class BossTrigger : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<BossTrigger>& t);

    void Awake() override;

    bool hasCutscenePlayed = false;
};
