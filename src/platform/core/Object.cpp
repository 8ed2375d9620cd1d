#include "platform/core/Object.h"

namespace engine {
namespace {

struct Slot {
    Object* target = nullptr;
    std::uint32_t generation = 1;
};

// Single-threaded by design: everything runs on the main thread.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].target = this;
    handle_ = {slot, t.slots[slot].generation};
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[handle_.slot];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeSlots.push_back(handle_.slot);
}

Object* Object::Resolve(Handle h) {
    HandleTable& t = Table();
    if (h.generation == 0 || h.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.slot];
    return s.generation == h.generation ? s.target : nullptr;
}

}  // namespace engine
