#pragma once
// What the physics backend keeps per object it watches (one with a registered rigid
// body or collider): the way from a moved object to its body and colliders, without
// searching its components. Private to the physics room.
namespace engine {

class GameObject;

struct ObjectRecord {
    GameObject* object = nullptr;
    int body = -1;           // BodyRecord slot of the rigid body on the object
    int firstCollider = -1;  // ColliderRecord slots of the colliders on it, linked by nextOnObject
};

}  // namespace engine
