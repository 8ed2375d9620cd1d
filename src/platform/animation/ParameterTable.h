#pragma once
// Names of animator parameters of one kind (booleans or triggers), each at an index
// of its own for good, so that transitions and the animators' values refer to it by
// index. Names are spread over buckets by a multiplier chosen so that, as far as it
// can be, every name lies in a bucket of its own: a name written in the code, its key
// made when compiled, then finds its index with one multiply and one compare (AtHome).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/ParameterName.h"

namespace engine {

class ParameterTable {
public:
    ParameterTable() = default;
    // Buckets may point into the table itself.
    ParameterTable(const ParameterTable&) = delete;
    ParameterTable& operator=(const ParameterTable&) = delete;

    // Index of the name if it lies in its home bucket and its key is its whole name
    // (a name of up to 16 bytes), else -1: then Find tells. Inline whole, so that a key
    // known when compiling folds into its home.
    [[gnu::always_inline]] int AtHome(const ParameterName& name) const {
        const int i = buckets_[Home(name.key)];
        return i >= 0 && name.key.IsExact() && keys_[static_cast<std::size_t>(i)] == name.key ? i : -1;
    }
    // Index of the name, or -1.
    int Find(const ParameterName& name) const;
    int FindOrAdd(const ParameterName& name);

    const std::string& Name(int i) const { return names_[static_cast<std::size_t>(i)]; }

private:
    // An empty table's two buckets, shared: lookups need no check for emptiness.
    static constexpr std::int32_t kNoBuckets[2] = {-1, -1};

    // Folds to a constant for a name known when compiled.
    static std::uint64_t Mix(const ParameterName::Key& key) {
        return (key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xC2B2AE3D27D4EB4Full) ^ key.size;
    }
    std::size_t Home(const ParameterName::Key& key) const {
        return static_cast<std::size_t>((Mix(key) * multiplier_) >> shift_);
    }
    void Spread(std::size_t bucketCount);
    std::size_t Fill(std::size_t bucketCount, std::uint64_t multiplier);

    const std::int32_t* buckets_ = kNoBuckets;  // -1: empty; else an index into keys_
    std::uint64_t multiplier_ = 1;
    unsigned shift_ = 63;  // 64 - log2 of the bucket count
    std::vector<ParameterName::Key> keys_;
    std::vector<std::int32_t> storage_;  // the buckets, once there is a name
    std::vector<std::string> names_;
};

}  // namespace engine
