#pragma once
// What a collision handler receives: the other side of the contact.
#include "platform/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;       // the other collider
    Collider* otherCollider = nullptr;  // this side's collider
    GameObject* gameObject = nullptr;   // the other collider's object
    Rigidbody* rigidbody = nullptr;     // the other side's body, if any
    Vec2 normal{};                      // contact normal, pointing from the other side to this one
    Vec2 relativeVelocity{};            // the other side's velocity minus this side's
};

}  // namespace engine
