#pragma once
// The start-up scene's behaviour: after a few seconds opens scene 1 and reads the save.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

class LoadingScreen : public engine::Behaviour {
public:
    int loadingSeconds = 0;

    void Start() override;

    static void Describe(engine::TypeBuilder<LoadingScreen>& t);

private:
    engine::Sequence StartUp();
};
