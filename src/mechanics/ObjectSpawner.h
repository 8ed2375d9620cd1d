#pragma once
// Instantiates a template at its own position every `interval` seconds of scaled time.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

class ObjectSpawner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ObjectSpawner>& t);

    void Start() override;
    void Update() override;

    engine::TemplateRef objectToSpawn;
    float interval = 0;
    float timer = 0;
};
