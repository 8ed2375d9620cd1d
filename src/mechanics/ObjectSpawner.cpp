#include "mechanics/ObjectSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void ObjectSpawner::Describe(engine::TypeBuilder<ObjectSpawner>& t) {
    t.Field("objectToSpawn", &ObjectSpawner::objectToSpawn);
    t.Field("interval", &ObjectSpawner::interval);
    t.Field("timer", &ObjectSpawner::timer);
}

void ObjectSpawner::Start() { timer = interval; }

void ObjectSpawner::Update() {
    timer -= engine::Time::DeltaTime();
    if (!(timer < 0)) return;
    // The overshoot is dropped: spawns come every interval plus up to a frame.
    if (objectToSpawn) engine().Instantiate(*objectToSpawn, gameObject().Position());
    timer = interval;
}
