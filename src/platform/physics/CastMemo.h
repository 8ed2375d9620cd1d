#pragma once
// The last answer of one kind of cast, good for as long as the cast index it came
// from stays at the same epoch. Game code asks the same question several times
// a frame (a character tests for ground at each use); while no collider changed, the
// answer cannot have either. Questions are compared bit for bit, so only the very
// same cast is answered from here. Private to the physics room.
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class CastMemo {
public:
    // A cast's arguments, floats by their bits two to a word, then its layer mask.
    struct Key {
        static constexpr int kWords = 5;
        std::uint64_t words[kWords] = {};
        bool operator==(const Key& other) const {
            // Without a branch per word: nearly every compare is of a repeat, equal throughout.
            std::uint64_t differ = 0;
            for (int i = 0; i < kWords; ++i) differ |= words[i] ^ other.words[i];
            return differ == 0;
        }
    };
    template <class... Pairs>
    static Key KeyOf(std::uint32_t mask, Pairs... pairs) {
        static_assert(sizeof...(pairs) < Key::kWords);
        Key key;
        int i = 0;
        ((key.words[i++] = std::bit_cast<std::uint64_t>(static_cast<Vec2>(pairs))), ...);
        key.words[Key::kWords - 1] = mask;
        return key;
    }

    // The answer kept for key at this epoch, or null.
    const RaycastHit* Find(const Key& key, std::uint64_t epoch) const {
        return epoch == epoch_ && key == key_ ? &hit_ : nullptr;
    }
    // Keeps an answer found at this epoch, in place of the last.
    void Keep(const Key& key, std::uint64_t epoch, const RaycastHit& hit) {
        key_ = key;
        epoch_ = epoch;
        hit_ = hit;
    }

private:
    Key key_;
    // An epoch no index reaches until something is kept.
    std::uint64_t epoch_ = std::numeric_limits<std::uint64_t>::max();
    RaycastHit hit_;
};

}  // namespace engine
