/*
 * Keeps a tree of objects whose world transform and active state derive from their parents.
 * Transform setters store local values, then TouchTransform carries a version bump down the
 * subtree and lists watched objects with the engine. World values are composed through the parents
 * at each read, so there is no cached copy to refresh. Active changes descend the same tree, and
 * the engine hears only of objects whose combined state flips. The hasParent_, hasChildren_ and
 * hasMoreContacts_ flags mirror other fields and must change together with them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {
namespace {

Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * 0.017453292f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

GameObject::~GameObject() {
    // Components go first, while the object they may still read is whole.
    components_.clear();
    // Comes after the components, since one that writes the transform while being destroyed can
    // still put the object on the list.
    if (movedSlot_ >= 0) engine_->UnlistMoved(*this);
}

void GameObject::SetLayer(int layer) {
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (layer == layer_) return;
    layer_ = static_cast<std::uint8_t>(layer);
    ListIfWatched();  // a watcher that sorts objects by layer (casts) looks again
}

void GameObject::SetTransformWatch(int watch) {
    watch_ = watch;
    if (watch < 0 && movedSlot_ >= 0) engine_->UnlistMoved(*this);
}

void GameObject::ListIfWatched() {
    // The slot check keeps a single entry per object however often it is written before the list
    // is taken.
    if (watch_ >= 0 && movedSlot_ < 0) engine_->ListMoved(*this);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend on this combined flag alone, so when it stays the same the subtree is
    // already right: activating the parent of a child switched off by itself stops at that child.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        engine_->OnActivated(*this);
    else
        engine_->OnDeactivated(*this);
    for (GameObject* child : children_) child->RefreshActive(now);
}

void GameObject::TouchTransform(bool listSelf) {
    ++transformVersion_;
    if (listSelf) ListIfWatched();
    if (!hasChildren_) return;
    for (GameObject* child : children_) child->TouchTransform(true);
}

void GameObject::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    TouchTransform(true);
}

Vec3 GameObject::ComposedPosition() const {
    // Scale, then rotate, then translate: local (1, 0) under a parent at (10, 0), scaled by 2 and
    // turned 90 degrees, becomes (2, 0), (0, 2) and finally (10, 2).
    return parent_->Position() + RotateZ(Mul(parent_->LossyScale(), localPosition_), parent_->Rotation());
}

// Undoes ComposedPosition in reverse order. An axis the parent scales to 0 cannot be inverted and
// yields local 0.
Vec3 GameObject::LocalPositionFor(Vec3 p) const {
    if (!hasParent_) return p;
    Vec3 rel = RotateZ(p - parent_->Position(), -parent_->Rotation());
    Vec3 s = parent_->LossyScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(rel.x, s.x), div(rel.y, s.y), div(rel.z, s.z)};
}

void GameObject::SetPosition(Vec3 p) { SetLocalPosition(LocalPositionFor(p)); }

void GameObject::SetPositionUnlistedInHierarchy(Vec2 p) {
    const Vec3 local = hasParent_ ? LocalPositionFor({p.x, p.y, Position().z}) : Vec3{p.x, p.y, localPosition_.z};
    if (local == localPosition_) return;
    localPosition_ = local;
    // Leaves out this object only; TouchTransform passes true for the children.
    TouchTransform(false);
}

void GameObject::SetRotation(float degrees) {
    const float local = hasParent_ ? degrees - parent_->Rotation() : degrees;
    if (local == localRotation_) return;
    localRotation_ = local;
    TouchTransform(true);
}

void GameObject::SetChangedLocalScale(Vec3 s) {
    localScale_ = s;
    TouchTransform(true);
}

Vec3 GameObject::ComposedScale() const { return Mul(parent_->LossyScale(), localScale_); }

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the links change, as it composes through the old parent. Only the position is
    // preserved: local rotation and scale stay, so their world values may change.
    const Vec3 world = Position();
    if (parent_) parent_->DropChild(*this);
    parent_ = parent;
    hasParent_ = parent != nullptr;
    if (parent_) parent_->AdoptChild(*this);
    // Touched even when the local position stays: rotation and scale now compose through
    // another parent, and a watcher must see that the object hangs elsewhere.
    localPosition_ = LocalPositionFor(world);
    TouchTransform(true);
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::AdoptChild(GameObject& child) {
    children_.push_back(&child);
    hasChildren_ = true;
}

void GameObject::DropChild(GameObject& child) {
    std::erase(children_, &child);
    hasChildren_ = !children_.empty();
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, int typeIndex, bool isBehaviour, Handlers handlers) {
    c->owner_ = this;
    c->typeIndex_ = typeIndex;
    c->isBehaviour_ = isBehaviour;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->OnComponentAttached(ref, handlers.update, handlers.fixedUpdate, handlers.contacts);
}

void GameObject::ListContactBehaviour(Behaviour& b) {
    if (!firstContact_)
        firstContact_ = &b;
    else
        moreContacts_.push_back(&b);
    hasMoreContacts_ = !moreContacts_.empty();
    // Adding can only set bits, so a union is enough here; removal has to rebuild the set, because
    // another behaviour may share a bit.
    contactHandlers_ |= b.ContactHandlers();
}

void GameObject::UnlistContactBehaviour(Behaviour& b) {
    // Keeps the others in component order.
    if (firstContact_ == &b) {
        // The next behaviour moves up into the first place, because ContactBehaviourList takes an
        // empty firstContact_ to mean an empty list.
        firstContact_ = moreContacts_.empty() ? nullptr : moreContacts_.front();
        if (!moreContacts_.empty()) moreContacts_.erase(moreContacts_.begin());
    } else {
        const auto it = std::find(moreContacts_.begin(), moreContacts_.end(), &b);
        if (it == moreContacts_.end()) return;
        moreContacts_.erase(it);
    }
    hasMoreContacts_ = !moreContacts_.empty();
    contactHandlers_ = 0;
    const ContactBehaviourList list = ContactBehaviours();
    for (std::size_t i = 0; i < list.size(); ++i) contactHandlers_ |= list[i]->ContactHandlers();
}

}  // namespace engine
