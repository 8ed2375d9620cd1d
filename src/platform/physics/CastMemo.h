#pragma once
// The last answer of one kind of cast, good for as long as the cast index it came
// from stays at the same epoch. Game code asks the same question several times
// a frame (a character tests for ground at each use); while no collider changed, the
// answer cannot have either. Questions are compared bit for bit, so only the very
// same cast is answered from here. Private to the physics room.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/physics/RaycastHit.h"

namespace engine {

class CastMemo {
public:
    // A cast's arguments, floats by their bits, then its layer mask.
    struct Key {
        static constexpr int kWords = 9;
        std::uint32_t words[kWords] = {};
        bool operator==(const Key& other) const { return std::memcmp(words, other.words, sizeof words) == 0; }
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
        return kept_ && epoch == epoch_ && key == key_ ? &hit_ : nullptr;
    }
    // Keeps an answer found at this epoch, in place of the last.
    void Keep(const Key& key, std::uint64_t epoch, const RaycastHit& hit) {
        key_ = key;
        epoch_ = epoch;
        hit_ = hit;
        kept_ = true;
    }

private:
    Key key_;
    std::uint64_t epoch_ = 0;
    RaycastHit hit_;
    bool kept_ = false;
};

}  // namespace engine
