/*
 * Update runs StateMachine first, to pick the direction at the ends, then Move for a plain box; a
 * platform is driven from FixedUpdate by the direction chosen last. Start must fix both ends
 * before that. Point A has to lie left of or below point B on the chosen axis, because the end
 * tests and the velocity's sign rely on it.
 */
#include "mechanics/Box.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Box::Describe(engine::TypeBuilder<Box>& t) {
    t.Field("isPlatform", &Box::isPlatform);
    t.Field("pointALeftLowest", &Box::pointALeftLowest);
    t.Field("pointBRightHighest", &Box::pointBRightHighest);
    t.Field("moveSpeed", &Box::moveSpeed);
    t.Field("pointAVector", &Box::pointAVector);
    t.Field("pointBVector", &Box::pointBVector);
    t.Field("canMove", &Box::canMove);
    t.Field("isActive", &Box::isActive);
    t.Field("boxState", &Box::boxState);
    t.Field("moveDirection", &Box::moveDirection);
    t.Field("waitingTimeInLowerPosition", &Box::waitingTimeInLowerPosition);
    t.Field("waitingTimeInHigherPosition", &Box::waitingTimeInHigherPosition);
    t.Field("timerInteger", &Box::timerInteger);
    t.Entry("Activate", &Box::Activate);
    t.Entry("DeActivate", &Box::DeActivate);
}

void Box::Start() {
    myRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    // An unset end stands where the box stands.
    const engine::Vec2 here = gameObject().Position().xy();
    const engine::GameObject* a = pointALeftLowest.get();
    const engine::GameObject* b = pointBRightHighest.get();
    // The ends are read once, so a marker that moves later, even along with the box, does not
    // shift them.
    pointAVector = a ? a->Position().xy() : here;
    pointBVector = b ? b->Position().xy() : here;
}

void Box::Update() {
    if (!isActive) return;
    StateMachine();
    if (!isPlatform) Move();
}

void Box::FixedUpdate() {
    if (isPlatform && isActive) MoveWithPhysics();
}

void Box::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Wall")) return;
    isActive = false;
    // With isActive false MoveWithPhysics writes no more velocities, so the last one is cleared
    // here or the body would drift on.
    if (auto* body = myRigidbody.get()) body->SetVelocity({0, 0});
}

void Box::Activate() { isActive = true; }

void Box::DeActivate() { isActive = false; }

// Between the ends neither branch runs, so direction and canMove carry over. With a wait of 3, two
// frames at A clear canMove and the third sets it again, so Move leaves in that same frame; waits
// of 0 and 1 both leave on the first. The inequalities also catch a platform carried past an end.
void Box::StateMachine() {
    const float here = Along(gameObject().Position().xy());
    if (here <= Along(pointAVector)) {
        boxState = State::FromAtoB;
        canMove = false;
        timerInteger += 1;
        if (timerInteger >= waitingTimeInLowerPosition) {
            timerInteger = 0;
            canMove = true;
        }
    }
    if (here >= Along(pointBVector)) {
        canMove = false;
        boxState = State::FromBtoA;
        timerInteger += 1;
        if (timerInteger >= waitingTimeInHigherPosition) {
            timerInteger = 0;
            canMove = true;
        }
    }
}

void Box::Move() {
    if (!canMove) return;
    const engine::Vec2 target = boxState == State::FromAtoB ? pointBVector : pointAVector;
    const engine::Vec2 next =
        engine::MoveTowards(gameObject().Position().xy(), target, moveSpeed * engine::Time::DeltaTime());
    // A place left as it was is not written again: a write costs the physics a re-sync.
    const engine::Vec3 to{next.x, next.y, 0};
    if (!(gameObject().Position() == to)) gameObject().SetPosition(to);
}

void Box::MoveWithPhysics() {
    engine::Rigidbody* body = myRigidbody.get();
    if (!body) return;
    const float v = boxState == State::FromAtoB ? moveSpeed : -moveSpeed;
    // The other axis is written as 0 each step, which keeps gravity from building up speed there.
    body->SetVelocity(moveDirection == Direction::Horizontal ? engine::Vec2{v, 0} : engine::Vec2{0, v});
}
