#pragma once
// A scene object: transform, hierarchy, active flag, tag, layer and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectTag.h"
#include "platform/core/TypeId.h"

namespace engine {

class Engine;

// Aligned to a cache line, whose first one holds what a frame reads of the objects it
// meets (tag, active flag, contact handlers, transform): see the fields.
class alignas(64) GameObject final : public Object {
public:
    static constexpr int kLayerCount = 32;
    // Objects on this layer are skipped by ray and box casts that use the default layers.
    static constexpr int kIgnoreRaycastLayer = 2;

    ObjectTag tag;

    ~GameObject() override;

    Engine& engine() const { return *engine_; }

    int GetLayer() const { return layer_; }
    void SetLayer(int layer);
    // A name written in the code is compared by a key worked out when compiling (always
    // inline, as ObjectTag::Is is, so that the key stays a constant).
    [[gnu::always_inline]] bool CompareTag(ObjectTag::Name t) const { return tag.Is(t); }
    template <class S>
    requires(std::is_convertible_v<const S&, std::string_view> &&
             !std::is_array_v<S>) bool CompareTag(const S& t) const {
        return tag.Is(ObjectTag::Name(std::string_view(t)));
    }
    bool CompareTag(const ObjectTag& t) const { return tag == t; }

    // Active flag of this object alone, and whether it and all its parents are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Transform: local values relative to the parent; world values composed through it.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    // Inline for the root objects most of a scene is; composed through the parents otherwise.
    Vec3 Position() const { return hasParent_ ? ComposedPosition() : localPosition_; }
    void SetPosition(Vec3 p);
    float LocalRotation() const { return localRotation_; }  // degrees about z
    float Rotation() const { return hasParent_ ? parent_->Rotation() + localRotation_ : localRotation_; }
    void SetRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    // Inline, so that setting the scale an object has (a step that faces where it faces)
    // reads its first line and nothing else.
    void SetLocalScale(Vec3 s) {
        if (s != localScale_) SetChangedLocalScale(s);
    }
    Vec3 LossyScale() const { return hasParent_ ? ComposedScale() : localScale_; }
    // Bumped on every transform write, the object's own or a parent's.
    std::uint32_t TransformVersion() const { return transformVersion_; }

    // Transform watch, for the system that mirrors transforms elsewhere (physics): it marks
    // the objects it mirrors with a number of its own (-1: not watched) and takes the list of
    // those whose transform (directly or through a parent) or layer was written since it last
    // looked, from Engine::TakeMovedObjects.
    int TransformWatch() const { return watch_; }
    void SetTransformWatch(int watch);
    // SetPosition in x and y (z kept) for the watching system itself: the object is not
    // listed as moved (the watcher put it there); its watched children are. Inline for a
    // root without children, as nearly every moving body's object is: it reads and writes
    // the object's first line alone.
    void SetPositionUnlisted(Vec2 p) {
        if (hasParent_ || hasChildren_) return SetPositionUnlistedInHierarchy(p);
        const Vec3 local{p.x, p.y, localPosition_.z};
        if (local == localPosition_) return;
        localPosition_ = local;
        ++transformVersion_;
    }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    void SetParent(GameObject* parent);
    GameObject& Root();

    bool IsDestroyRequested() const { return destroyRequested_; }
    bool SurvivesSceneLoads() const { return survivesLoads_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Room for count components in all, so that adding them allocates once.
    void ReserveComponents(std::size_t count) { components_.reserve(count); }
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Whether a behaviour here takes contacts: physics tells no one else.
    bool HasContactHandlers() const { return contactHandlers_ != 0; }
    // The same for one kind of contact: a trigger's, or a collision's.
    bool HasContactHandlers(bool trigger) const {
        return (contactHandlers_ & (trigger ? kTriggerHandlers : kCollisionHandlers)) != 0;
    }
    // The handlers that some behaviour here overrides, and those behaviours in component
    // order: physics walks these, not every component.
    ContactHandlerSet ContactHandlers() const { return contactHandlers_; }
    class ContactBehaviourList {
    public:
        std::size_t size() const {
            return o_->firstContact_ ? 1 + (o_->hasMoreContacts_ ? o_->moreContacts_.size() : 0) : 0;
        }
        Behaviour* operator[](std::size_t i) const { return i == 0 ? o_->firstContact_ : o_->moreContacts_[i - 1]; }

    private:
        friend class GameObject;
        explicit ContactBehaviourList(const GameObject& o) : o_(&o) {}
        const GameObject* o_;
    };
    // Read as it stands at each call: a handler may add behaviours here.
    ContactBehaviourList ContactBehaviours() const { return ContactBehaviourList(*this); }

private:
    friend class Engine;
    explicit GameObject(Engine& engine) : engine_(&engine) {}
    // Whether a type's handler is its own or a parent's below Behaviour: the member's
    // class differs from Behaviour's.
    template <class Mine, class Base>
    static constexpr bool Overrides(Mine, Base) {
        return !std::is_same_v<Mine, Base>;
    }
    // Which handlers a behaviour type overrides.
    struct Handlers {
        bool update = false, fixedUpdate = false;
        ContactHandlerSet contacts = 0;
    };
    void AttachComponent(std::unique_ptr<Component> c, int typeIndex, bool isBehaviour, Handlers handlers);
    void RefreshActive(bool parentActive);
    // Local position that puts the object at p in the world under its parent.
    Vec3 LocalPositionFor(Vec3 p) const;
    Vec3 ComposedPosition() const;
    Vec3 ComposedScale() const;
    void ListContactBehaviour(Behaviour& b);
    void UnlistContactBehaviour(Behaviour& b);
    void SetChangedLocalScale(Vec3 s);
    void TouchTransform(bool listSelf);
    void SetPositionUnlistedInHierarchy(Vec2 p);
    void ListIfWatched();
    void AdoptChild(GameObject& child);
    void DropChild(GameObject& child);

    // The first line, after the handle and the tag: what casts, contacts, the physics
    // write-back and game code read of every object they meet, so that a root object
    // with at most one behaviour that takes contacts is read in this line alone.
    std::uint8_t layer_ = 0;
    bool activeSelf_ : 1 = true;
    bool activeInHierarchy_ : 1 = true;
    bool destroyRequested_ : 1 = false;
    bool survivesLoads_ : 1 = false;
    bool hasParent_ : 1 = false;             // parent_ != nullptr: a root's world transform is its own
    bool hasChildren_ : 1 = false;           // !children_.empty(): a transform write looks no further
    bool hasMoreContacts_ : 1 = false;       // !moreContacts_.empty()
    ContactHandlerSet contactHandlers_ = 0;  // the union of the contact behaviours'
    std::uint32_t transformVersion_ = 0;
    float localRotation_ = 0;
    // The contact behaviours in component order: the first here, the others in moreContacts_.
    Behaviour* firstContact_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    // The second line: the parent of an object that has one, further contact behaviours,
    // the transform watch.
    GameObject* parent_ = nullptr;
    std::vector<Behaviour*> moreContacts_;
    int watch_ = -1;
    int movedSlot_ = -1;  // place in the engine's list of moved objects, -1 when not on it
    // Read on changes.
    Engine* engine_;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t objectSlot_ = 0;

public:
    std::string name;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    constexpr bool isBehaviour = std::is_base_of_v<Behaviour, T>;
    Handlers handlers;
    if constexpr (isBehaviour) {
        // Behaviours that do not override a handler never enter its call list.
        handlers.update = Overrides(&T::Update, &Behaviour::Update);
        handlers.fixedUpdate = Overrides(&T::FixedUpdate, &Behaviour::FixedUpdate);
        const auto bit = [](bool overridden, ContactHandler h) {
            return overridden ? ContactHandlerBit(h) : ContactHandlerSet{0};
        };
        using H = ContactHandler;
        handlers.contacts = bit(Overrides(&T::OnTriggerEnter, &Behaviour::OnTriggerEnter), H::TriggerEnter) |
                            bit(Overrides(&T::OnTriggerStay, &Behaviour::OnTriggerStay), H::TriggerStay) |
                            bit(Overrides(&T::OnTriggerExit, &Behaviour::OnTriggerExit), H::TriggerExit) |
                            bit(Overrides(&T::OnCollisionEnter, &Behaviour::OnCollisionEnter), H::CollisionEnter) |
                            bit(Overrides(&T::OnCollisionStay, &Behaviour::OnCollisionStay), H::CollisionStay) |
                            bit(Overrides(&T::OnCollisionExit, &Behaviour::OnCollisionExit), H::CollisionExit);
    }
    AttachComponent(std::move(owned), TypeIdOf<T>(), isBehaviour, handlers);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
