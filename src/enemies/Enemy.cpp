/*
 * Update rewrites the horizontal velocity from moveSpeed each frame while movingEnemy is set, so
 * flipping the sign on a ground contact turns the walk at the next Update. Die starts the death
 * animation and sound and disables the box collider; it does not remove the object.
 */
#include "enemies/Enemy.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Enemy::Describe(engine::TypeBuilder<Enemy>& t) {
    t.Field("moveSpeed", &Enemy::moveSpeed);
    t.Field("movingEnemy", &Enemy::movingEnemy);
    t.Field("bounceSpeed", &Enemy::bounceSpeed);
    t.Entry("Die", &Enemy::Die);
}

void Enemy::Start() {
    myRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    myCollider = gameObject().GetComponent<engine::BoxCollider>();
    myAnimator = gameObject().GetComponent<engine::Animator>();
}

void Enemy::Update() { Move(); }

void Enemy::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Ground")) Turnaround();
}

void Enemy::Die() {
    if (auto* animator = myAnimator.get()) animator->SetTrigger("isDead");
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("EnemyDead", false);
    if (auto* collider = myCollider.get()) collider->SetEnabled(false);
}

void Enemy::Turnaround() { moveSpeed = -moveSpeed; }

void Enemy::Move() {
    if (!movingEnemy) return;
    // The vertical speed is passed through, so gravity still acts on a walker that leaves a ledge.
    if (auto* body = myRigidbody.get()) body->SetVelocity({moveSpeed, body->Velocity().y});
}
