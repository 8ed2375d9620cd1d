#include "platform/animation/ParameterTable.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

// A quarter full at most, so that a multiplier that parts every name is soon found.
constexpr std::size_t kLoad = 4;
constexpr std::size_t kFewestBuckets = 8;
constexpr int kMultipliersTried = 16;

std::uint64_t NextMultiplier(std::uint64_t m) { return (m * 6364136223846793005ull + 1442695040888963407ull) | 1; }

}  // namespace

int ParameterTable::Find(const ParameterName& name) const {
    const std::size_t mask = (std::size_t{2} << (63 - shift_)) - 1;
    for (std::size_t b = Home(name.key);; b = (b + 1) & mask) {
        const std::int32_t i = buckets_[b];
        if (i < 0) return -1;
        const auto at = static_cast<std::size_t>(i);
        if (keys_[at] == name.key && (name.key.IsExact() || names_[at] == name.text)) return i;
    }
}

int ParameterTable::FindOrAdd(const ParameterName& name) {
    if (const int i = Find(name); i >= 0) return i;
    const auto index = static_cast<std::int32_t>(keys_.size());
    keys_.push_back(name.key);
    names_.emplace_back(name.text);
    if (keys_.size() * kLoad > storage_.size())
        Spread(std::max(kFewestBuckets, storage_.size() * 2));
    else if (const std::size_t home = Home(name.key); storage_[home] >= 0)
        Spread(storage_.size());  // its bucket is taken: look for a multiplier that parts them
    else
        storage_[home] = index;
    return index;
}

// Tries multipliers in a fixed order (the same names always land alike) and keeps
// the first that leaves every name at home, or else the one that leaves the fewest away.
void ParameterTable::Spread(std::size_t bucketCount) {
    std::uint64_t best = multiplier_;
    std::size_t fewestAway = keys_.size() + 1;
    std::uint64_t m = 0x2545F4914F6CDD1Dull;
    for (int tried = 0; tried < kMultipliersTried && fewestAway > 0; ++tried, m = NextMultiplier(m)) {
        if (const std::size_t away = Fill(bucketCount, m); away < fewestAway) {
            fewestAway = away;
            best = m;
        }
    }
    if (multiplier_ != best) Fill(bucketCount, best);
}

// Places every name by linear probing from its home bucket; returns how many lie away from it.
std::size_t ParameterTable::Fill(std::size_t bucketCount, std::uint64_t multiplier) {
    storage_.assign(bucketCount, -1);
    buckets_ = storage_.data();
    multiplier_ = multiplier;
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(bucketCount));
    const std::size_t mask = bucketCount - 1;
    std::size_t away = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        std::size_t b = Home(keys_[i]);
        if (storage_[b] >= 0) ++away;
        while (storage_[b] >= 0) b = (b + 1) & mask;
        storage_[b] = static_cast<std::int32_t>(i);
    }
    return away;
}

}  // namespace engine
