#include "mechanics/Door.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void Door::Describe(engine::TypeBuilder<Door>& t) {
    t.Field("openPos", &Door::openPos);
    t.Field("openPosition", &Door::openPosition);
    t.Field("closedPosition", &Door::closedPosition);
    t.Field("isOpen", &Door::isOpen);
    t.Field("speed", &Door::speed);
    t.Entry("Open", &Door::Open);
    t.Entry("Close", &Door::Close);
}

void Door::Start() {
    closedPosition = gameObject().Position().xy();
    // Without a marker the door has nowhere to go: it stays shut.
    const engine::GameObject* marker = openPos.get();
    openPosition = marker ? marker->Position().xy() : closedPosition;
}

void Door::Update() {
    const float dt = engine::Time::DeltaTime();
    const engine::Vec2 here = gameObject().Position().xy();
    const engine::Vec2 next = isOpen ? engine::MoveTowards(here, openPosition, speed * 0.5f * dt)
                                     : engine::MoveTowards(here, closedPosition, speed * dt);
    // A place left as it was is not written again: a write costs the physics a re-sync.
    const engine::Vec3 to{next.x, next.y, 0};
    if (!(gameObject().Position() == to)) gameObject().SetPosition(to);
}

void Door::Open() {
    if (!isOpen) isOpen = true;
}

void Door::Close() {
    if (isOpen) isOpen = false;
}
