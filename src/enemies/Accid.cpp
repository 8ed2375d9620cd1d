/*
 * Start stores the rest height and the body; ShootUp turns gravity on and gives the upward launch,
 * and Update watches for the drop below that height, where it puts the object back and turns
 * gravity off until the next launch.
 */
#include "enemies/Accid.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void Accid::Describe(engine::TypeBuilder<Accid>& t) {
    t.Field("speed", &Accid::speed);
    t.Entry("ShootUp", &Accid::ShootUp);
}

void Accid::Start() {
    startingPosition = gameObject().Position().xy();
    myRigidbody = gameObject().GetComponent<engine::Rigidbody>();
}

void Accid::Update() {
    engine::GameObject& self = gameObject();
    auto* body = myRigidbody.get();
    // Parked: put back each frame, velocity kept, so a fallen jet shows pointing down.
    if (self.Position().y < startingPosition.y) {
        self.SetPosition({startingPosition.x, startingPosition.y, 0});
        if (body) body->SetGravityScale(0);
    }
    const float verticalVelocity = body ? body->Velocity().y : 0.0f;
    const engine::Vec3 scale = self.LocalScale();
    // Zero velocity counts as upward; the y scale is overwritten, so its size is 1 whatever it was
    // before.
    self.SetLocalScale({scale.x, verticalVelocity >= 0 ? 1.0f : -1.0f, scale.z});
}

void Accid::ShootUp() {
    auto* body = myRigidbody.get();
    if (!body) return;
    body->SetGravityScale(1);
    body->SetVelocity({0, speed});
}
