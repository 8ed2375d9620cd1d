#pragma once
// What the physics backend keeps per Box2D body. Private to the physics room.
#include <cstdint>

#include <box2d/box2d.h>

namespace engine {

class GameObject;
class Rigidbody;

// What the walks after each step read (write-back, riders) fills the first cache line.
struct alignas(64) BodyRecord {
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    int firstCollider = -1;  // slots of the colliders on this body, linked by nextOnBody
    int lastCollider = -1;
    b2Vec2 lastPosition{0, 0};  // where the object was last put
    b2Vec2 steppedTo{0, 0};     // where the last step left the body (kinematic riders)
    // What the rigid body's copy of the velocity last got: a step that leaves the velocity
    // as it was does not touch the rigid body.
    b2Vec2 velocity{0, 0};
    std::uint32_t version = 0;  // object's transform version when last in step with the body
    bool hasMoveTarget = false;
    bool inUse = false;
    // Every collider on it sits on its object: they are placed from that object's scale
    // alone, so the write-back moves them without reading their records.
    bool collidersOnObject = true;
    Rigidbody* rigidbody = nullptr;  // null: the static holder of one collider without a body
    b2Vec2 moveTarget{0, 0};
    b2Vec2 velocityBeforeMove{0, 0};
};

}  // namespace engine
