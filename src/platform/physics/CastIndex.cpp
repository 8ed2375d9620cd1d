#include "platform/physics/CastIndex.h"

namespace engine {

void CastIndex::Place(int slot, int layer, const b2AABB& box, b2Vec2 displacement) {
    const auto at = static_cast<std::size_t>(slot);
    if (entries_.size() <= at) entries_.resize(at + 1);
    Entry& e = entries_[at];
    if (e.layer == layer) {
        trees_[layer].MoveProxy(e.proxy, box, displacement);
        return;
    }
    Remove(slot);
    e.layer = layer;
    e.proxy = trees_[layer].CreateProxy(box, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
    ++counts_[layer];
    populated_ |= 1u << layer;
}

void CastIndex::Remove(int slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (entries_.size() <= at || entries_[at].layer < 0) return;
    Entry& e = entries_[at];
    trees_[e.layer].DestroyProxy(e.proxy);
    if (--counts_[e.layer] == 0) populated_ &= ~(1u << e.layer);
    e = {};
}

}  // namespace engine
