#include "bosses/MossBossDestroyer.h"

#include "mechanics/DoorButton.h"
#include "platform/core/GameObject.h"

void MossBossDestroyer::Describe(engine::TypeBuilder<MossBossDestroyer>& t) {
    t.Field("endPosition", &MossBossDestroyer::endPosition);
    t.Field("speed", &MossBossDestroyer::speed);
    t.Field("crank", &MossBossDestroyer::crank);
    t.Field("startPosition", &MossBossDestroyer::startPosition);
    t.Field("endPositionVector", &MossBossDestroyer::endPositionVector);
    t.Field("isActive", &MossBossDestroyer::isActive);
    t.Entry("Activate", &MossBossDestroyer::Activate);
    t.Entry("DeActivate", &MossBossDestroyer::DeActivate);
}

void MossBossDestroyer::Start() {
    startPosition = gameObject().Position().xy();
    const engine::GameObject* end = endPosition.get();
    endPositionVector = end ? end->Position().xy() : startPosition;
}

void MossBossDestroyer::Update() {
    const engine::Vec2 target = isActive ? endPositionVector : startPosition;
    const engine::Vec2 next = engine::MoveTowards(gameObject().Position().xy(), target, speed);
    // A place left as it was is not written again: a write costs the physics a re-sync.
    const engine::Vec3 to{next.x, next.y, 0};
    if (!(gameObject().Position() == to)) gameObject().SetPosition(to);
    // No pause at the end point: the run turns back in the frame it arrives.
    if (engine::Approximately(next, endPositionVector)) isActive = false;
    if (engine::Approximately(next, startPosition))
        if (DoorButton* c = crank.get()) c->DeActivate();
}

void MossBossDestroyer::Activate() { isActive = true; }

void MossBossDestroyer::DeActivate() { isActive = false; }
