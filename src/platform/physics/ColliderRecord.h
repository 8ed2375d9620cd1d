#pragma once
// What the physics backend keeps per collider. Private to the physics room.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace engine {

class Collider;
class GameObject;

// What contact delivery and write-back read fills the first cache line.
struct alignas(64) ColliderRecord {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::uint32_t generation = 1;  // bumped when the slot is freed: queued contacts of a gone collider are skipped
    bool simulated = false;        // switched on and on an active object
    bool waiting = false;          // queued for a body
    bool removing = false;
    bool inUse = false;
    b2Fixture* fixture = nullptr;  // null while waiting for a body
    int body = -1;                 // BodyRecord slot
    int nextOnObject = -1;         // next collider on the same object
    int nextOnBody = -1;           // next collider on the same body
    // Object's transform version the placement was made for; kept by the write-back only
    // for a collider on another object than its body's (see BodyRecord::collidersOnObject).
    std::uint32_t version = 0;
    int layer = 0;                 // layer the filter last saw
    GameObject* parent = nullptr;  // object's parent at that time
    // Box in the body's frame.
    b2Vec2 center{0, 0};
    b2Vec2 half{0, 0};
    float angle = 0;
    std::vector<std::uint32_t> pairs;  // touching contact pairs (ContactLedger slots)
};

}  // namespace engine
