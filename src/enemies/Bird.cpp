/*
 * Start draws one random velocity and turns the sprite to match; the first touch sets isFlying,
 * after which Update adds that velocity, scaled by frame time, to the position. Nothing here
 * clears the flag, so later touches only set the animator trigger again.
 */
#include "enemies/Bird.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"

namespace {

constexpr float kMaxDrift = 5.0f;
constexpr float kMinClimb = 5.0f;
constexpr float kMaxClimb = 8.0f;

}  // namespace

void Bird::Describe(engine::TypeBuilder<Bird>& t) { t.Field("flyDirection", &Bird::flyDirection); }

void Bird::Start() {
    myAnimator = gameObject().GetComponent<engine::Animator>();
    const float drift = engine::Random::Range(-kMaxDrift, kMaxDrift);
    const float climb = engine::Random::Range(kMinClimb, kMaxClimb);
    flyDirection = {drift, climb};
    const engine::Vec3 scale = gameObject().LocalScale();
    gameObject().SetLocalScale({drift < 0 ? -1.0f : 1.0f, scale.y, scale.z});
}

void Bird::Update() {
    if (isFlying) FlyAway();
}

void Bird::OnTriggerEnter(engine::Collider&) {
    isFlying = true;
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isFlying");
}

void Bird::FlyAway() {
    engine::GameObject& self = gameObject();
    // With a drift of -3 and a climb of 6, half a second moves the bird 1.5 left and 3 up.
    self.SetPosition(self.Position() + engine::Vec3(flyDirection * engine::Time::DeltaTime()));
}
