#pragma once
#include <cstdint>
// The Box2D world behind PhysicsWorld: bodies and colliders by slot, kept in
// step with their objects before each step and written back after it.
// Private to the physics room: game code never includes it.
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/CastIndex.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/ObjectRecord.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

class PhysicsBackend {
public:
    explicit PhysicsBackend(Engine& engine);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    void Step(float seconds);

    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    RaycastHit BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask);

    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool IsLayerCollisionIgnored(int a, int b) const { return filter_.IsIgnored(a, b); }

    // Rigid bodies.
    int AddBody(Rigidbody& rb);
    void RemoveBody(int slot, bool tellPartners);
    void SetBodyEnabled(int slot, bool enabled);
    void ApplyBodyType(int slot);
    void ApplyGravityScale(int slot);
    void ApplyMass(int slot);
    void SetVelocity(int slot, Vec2 v);
    Vec2 Position(int slot) const;
    void MovePosition(int slot, Vec2 target);

    // Colliders.
    int AddCollider(Collider& c);
    void RemoveCollider(int slot, bool tellPartners);
    void SetColliderSimulated(int slot, bool on);
    void Reshape(int slot);
    void RebuildFixture(int slot);
    void ApplyMaterial(int slot);
    Rigidbody* AttachedRigidbody(int slot) const;

    // For the ledger, the filter and the queries.
    static int SlotOf(const b2Fixture& f) {
        // Box2D 2.4.1 has no const user-data getter.
        return static_cast<int>(const_cast<b2Fixture&>(f).GetUserData().pointer) - 1;
    }
    ColliderRecord& ColliderAt(int slot) { return colliders_[static_cast<std::size_t>(slot)]; }
    const ColliderRecord& ColliderAt(int slot) const { return colliders_[static_cast<std::size_t>(slot)]; }
    const ColliderRecord& ColliderOf(const b2Fixture& f) const { return ColliderAt(SlotOf(f)); }
    // The rigidbody of the body the collider is on, if it is on one.
    Rigidbody* RigidbodyOf(int colliderSlot) const;
    b2Vec2 VelocityOf(int colliderSlot) const;

private:
    BodyRecord& BodyAt(int slot) { return bodies_[static_cast<std::size_t>(slot)]; }
    const BodyRecord& BodyAt(int slot) const { return bodies_[static_cast<std::size_t>(slot)]; }
    int NewBodySlot();
    void FreeBody(int slot);
    ObjectRecord& ObjectAt(int slot) { return objects_[static_cast<std::size_t>(slot)]; }
    // The object's record, made when it is first watched.
    ObjectRecord& Watch(GameObject& object);
    // Stops watching the object once nothing of physics is left on it.
    void UnwatchIfBare(ObjectRecord& record);
    void LinkCollider(int colliderSlot);
    // A body's colliders, in the order they came, linked through their records.
    void LinkToBody(BodyRecord& b, int colliderSlot);
    void UnlinkFromBody(BodyRecord& b, int colliderSlot);
    void UnlinkCollider(int colliderSlot);
    b2Body* CreateB2Body(GameObject& object, b2BodyType type);
    // Slot of the nearest registered rigid body up the collider's parents, or -1.
    int FindBodyFor(const GameObject& object) const;
    void HomeWaiting();
    void Home(int colliderSlot);
    void Attach(int colliderSlot, int bodySlot);
    void Detach(int colliderSlot);
    void Adopt(int bodySlot, GameObject& object, bool root);
    void ListKinematic(int slot, bool kinematic);
    // Box of the collider in the body's frame, from both objects' transforms.
    bool Place(ColliderRecord& c, const GameObject& bodyObject);
    void Sync(float seconds);
    // Bodies and colliders of the objects moved since the last sync (by game code) to where
    // those objects stand now.
    void SyncTransforms();
    // The same before a cast, when anything watched moved since the last sync.
    void SyncIfMoved();
    // Casts see what game code moved or re-parented since the last one: nearly always
    // nothing, which is checked inline.
    void ReadyForCast() {
        if (engine_.AnyObjectMoved() || !waiting_.empty()) [[unlikely]]
            CatchUpForCast();
    }
    [[gnu::cold]] void CatchUpForCast();
    // A cast that memory did not answer, found and kept (out of line: the repeats, most
    // casts, need none of it).
    RaycastHit NewRaycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    RaycastHit NewBoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance, LayerMask mask);
    void SyncCollider(int slot);
    void Teleport(BodyRecord& b);
    // The rigid body's copy of its body's velocity, which game code reads every frame.
    static void CopyVelocity(BodyRecord& b);
    void WriteBack();
    // The collider's entry in the cast index, to where its fixture now is.
    void Index(int colliderSlot);
    // Whether a cast may report it (its layer is the index's business).
    bool Queryable(const ColliderRecord& r) const;
    // Bodies standing on moving kinematic bodies move with them for the step.
    void CarryRiders(float seconds);
    void SetRidersDown();
    // Trigger overlaps of kinematic bodies, which Box2D gives no contacts (after each step).
    void FindOverlaps();
    void EndOverlapsOf(int colliderSlot);

    Engine& engine_;
    LayerFilter filter_;
    ContactLedger ledger_;
    b2World world_;  // after the filter and the ledger: it holds pointers to them
    std::vector<BodyRecord> bodies_;
    std::vector<int> freeBodies_;
    // Slots of the bodies of rigid bodies, in slot order: the per-step walks over bodies
    // pass by the static holders, which are most of a level.
    std::vector<int> rigid_;
    // Of those, the kinematic ones, in slot order: riders and trigger overlaps are theirs.
    std::vector<int> kinematic_;
    std::vector<int> moveTargets_;  // bodies given a point to move to before the next step
    std::vector<ColliderRecord> colliders_;
    std::vector<int> freeColliders_;
    std::vector<int> waiting_;           // colliders queued for a body
    std::vector<ObjectRecord> objects_;  // by the objects' transform watch numbers
    std::vector<int> freeObjects_;
    // While syncing: the moved objects, and the slots of their bodies and colliders.
    std::vector<GameObject*> moved_;
    std::vector<int> movedBodies_, movedColliders_;
    CastIndex index_;
    struct Overlap {
        int a = -1, b = -1;  // collider slots: a on the kinematic body
        std::uint32_t pair = 0, generation = 0;
        bool seen = false;
    };
    std::vector<Overlap> overlaps_;
    struct Rider {
        b2Body* body;
        b2Vec2 carried;
    };
    // A contact this close to straight up counts as standing on top.
    static constexpr float kRiderNormal = 0.7f;
    std::vector<Rider> riders_;  // during a step only
    float lastStep_ = 0.02f;
};

}  // namespace engine
