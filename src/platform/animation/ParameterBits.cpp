/*
 * Sets values from index 64 up, making or growing their list only when a value really changes.
 */
#include "platform/animation/ParameterBits.h"

namespace engine {

bool ParameterBits::SetHigh(std::size_t at, bool value) {
    // The flip below relies on the values differing; setting an absent value to false ends here.
    if (value == Get(static_cast<int>(at))) return false;
    if (!high_) high_ = std::make_unique<std::vector<std::uint64_t>>();
    // Index 130 gives word 1, bit 2.
    const std::size_t word = at / kWord - 1;
    if (word >= high_->size()) high_->resize(word + 1, 0);
    (*high_)[word] ^= std::uint64_t{1} << (at % kWord);
    return true;
}

}  // namespace engine
