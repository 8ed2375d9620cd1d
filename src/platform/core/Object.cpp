#include "platform/core/Object.h"

namespace engine {

Object::Object() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(1);
        targets_.push_back(nullptr);
    }
    targets_[slot] = this;
    handle_ = {slot, generations_[slot]};
}

Object::~Object() {
    targets_[handle_.slot] = nullptr;
    std::uint32_t& generation = generations_[handle_.slot];
    if (++generation == 0) generation = 1;
    freeSlots_.push_back(handle_.slot);
}

}  // namespace engine
