/*
 * Start records both ends, then each Update steps toward the one that isActive selects. Switching
 * only flips that flag, so a column caught midway turns round from where it is.
 */
#include "mechanics/CrankColumn.h"

#include "platform/core/GameObject.h"

void CrankColumn::Describe(engine::TypeBuilder<CrankColumn>& t) {
    t.Field("endPosition", &CrankColumn::endPosition);
    t.Field("speed", &CrankColumn::speed);
    t.Field("startPosition", &CrankColumn::startPosition);
    t.Field("endPositionVector", &CrankColumn::endPositionVector);
    t.Field("isActive", &CrankColumn::isActive);
    t.Entry("Activate", &CrankColumn::Activate);
    t.Entry("DeActivate", &CrankColumn::DeActivate);
}

void CrankColumn::Start() {
    startPosition = gameObject().Position().xy();
    const engine::GameObject* end = endPosition.get();
    // Without an end marker both ends coincide and the column stays put.
    endPositionVector = end ? end->Position().xy() : startPosition;
}

void CrankColumn::Update() {
    const engine::Vec2 target = isActive ? endPositionVector : startPosition;
    // At a speed of 0.1, a 2-unit path takes about 20 frames.
    const engine::Vec2 next = engine::MoveTowards(gameObject().Position().xy(), target, speed);
    // A place left as it was is not written again: a write costs the physics a re-sync.
    const engine::Vec3 to{next.x, next.y, 0};
    if (!(gameObject().Position() == to)) gameObject().SetPosition(to);
}

void CrankColumn::Activate() { isActive = true; }

void CrankColumn::DeActivate() { isActive = false; }
