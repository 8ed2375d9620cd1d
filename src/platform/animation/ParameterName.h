#pragma once
// An animator parameter's name with a key of integers that tells it from other
// names without comparing strings. Made inline, so that for a name written in the
// code (SetBool("isRunning", ...)) the compiler works the key out once.
// A name of up to 16 bytes is its key exactly (its length, its first and last
// 8 bytes); a longer one keeps a hash of the rest and is compared in full when
// the keys match.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

struct ParameterName {
    struct Key {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::size_t size = 0;
        bool operator==(const Key&) const = default;
        bool IsExact() const { return size <= kExact; }
    };
    static constexpr std::size_t kExact = 16;

    explicit ParameterName(std::string_view name) : text(name) {
        const char* p = name.data();
        const std::size_t n = name.size();
        key.size = n;
        if (n < 8) {
            for (std::size_t i = 0; i < n; ++i) key.head |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
            return;
        }
        std::memcpy(&key.head, p, 8);
        if (n <= kExact) {
            std::memcpy(&key.tail, p + n - 8, 8);
            return;
        }
        key.tail = 14695981039346656037ull;  // FNV-1a
        for (std::size_t i = 8; i < n; ++i) key.tail = (key.tail ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    }

    std::string_view text;
    Key key;
};

}  // namespace engine
