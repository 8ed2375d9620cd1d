/*
 * Gives each object a slot and generation, and bumps the generation on destruction so that the
 * slot can be reused without old handles resolving.
 */
#include "platform/core/Object.h"

namespace engine {

Object::Object() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        generations_.push_back(slots_.back().generation);
    }
    slots_[slot].target = this;
    handle_ = {slot, slots_[slot].generation};
}

Object::~Object() {
    Slot& s = slots_[handle_.slot];
    s.target = nullptr;
    // Wrapping around skips 0, which marks an empty handle.
    if (++s.generation == 0) s.generation = 1;
    generations_[handle_.slot] = s.generation;
    freeSlots_.push_back(handle_.slot);
}

}  // namespace engine
