#pragma once
// The last few answers of one kind of cast, good for as long as the cast index they
// came from stays at the same epoch. Game code asks the same question several times
// a frame (a character tests for ground at each use); while no collider changed, the
// answer cannot have either. Questions are compared bit for bit, so only the very
// same cast is answered from here. Private to the physics room.
#include <bit>
#include <cstdint>

#include "platform/physics/RaycastHit.h"

namespace engine {

class CastMemo {
public:
    // A cast's arguments, floats by their bits, then its layer mask.
    struct Key {
        static constexpr int kWords = 9;
        std::uint32_t words[kWords] = {};
        bool operator==(const Key& other) const {
            for (int i = 0; i < kWords; ++i)
                if (words[i] != other.words[i]) return false;
            return true;
        }
    };
    template <class... Floats>
    static Key KeyOf(std::uint32_t mask, Floats... values) {
        static_assert(sizeof...(values) < Key::kWords);
        Key key;
        int i = 0;
        ((key.words[i++] = std::bit_cast<std::uint32_t>(static_cast<float>(values))), ...);
        key.words[Key::kWords - 1] = mask;
        return key;
    }

    // The answer kept for key at this epoch, or null.
    const RaycastHit* Find(const Key& key, std::uint64_t epoch) const {
        if (epoch != epoch_) return nullptr;
        for (int i = 0; i < count_; ++i)
            if (entries_[i].key == key) return &entries_[i].hit;
        return nullptr;
    }
    // Keeps an answer found at this epoch, in place of the oldest; those of earlier
    // epochs are forgotten.
    void Keep(const Key& key, std::uint64_t epoch, const RaycastHit& hit) {
        if (epoch != epoch_) {
            epoch_ = epoch;
            count_ = next_ = 0;
        }
        entries_[next_] = {key, hit};
        next_ = (next_ + 1) % kEntries;
        if (count_ < kEntries) ++count_;
    }

private:
    static constexpr int kEntries = 4;
    struct Entry {
        Key key;
        RaycastHit hit;
    };
    Entry entries_[kEntries] = {};
    int count_ = 0, next_ = 0;
    std::uint64_t epoch_ = 0;
};

}  // namespace engine
