#pragma once
// One animator's values of one kind of parameter (booleans or triggers), each at the
// index its controller's plan gives the name. The first 64 lie in one word kept in the
// animator itself; the rest in a list made once one of them is first set.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ParameterBits {
public:
    bool Get(int i) const {
        const auto at = static_cast<std::size_t>(i);
        if (at < kWord) return (low_ >> at) & 1u;
        const std::size_t word = at / kWord - 1;
        return high_ && word < high_->size() && (((*high_)[word] >> (at % kWord)) & 1u);
    }
    // Whether the value changed. Inline whole on the way of an unchanged SetBool.
    [[gnu::always_inline]] bool Set(int i, bool value) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= kWord) return SetHigh(at, value);
        return SetBit(std::uint64_t{1} << at, value);
    }
    // An index's bit in the first word, 0 beyond it: kept by who sets one index often (a
    // slot), so that an unchanged set is a test of it.
    static std::uint64_t BitOf(int i) {
        const auto at = static_cast<std::size_t>(i);
        return at < kWord ? std::uint64_t{1} << at : 0;
    }
    // Set by such a bit (not 0): whether the value changed.
    [[gnu::always_inline]] bool SetBit(std::uint64_t bit, bool value) {
        if (((low_ & bit) != 0) == value) return false;
        low_ ^= bit;
        return true;
    }
    // Calls f with the index of every parameter that is true, in order of index.
    template <class F>
    void ForEachTrue(F&& f) const {
        ForEachIn(low_, 0, f);
        if (high_)
            for (std::size_t w = 0; w < high_->size(); ++w) ForEachIn((*high_)[w], (w + 1) * kWord, f);
    }

private:
    static constexpr std::size_t kWord = 64;

    template <class F>
    static void ForEachIn(std::uint64_t bits, std::size_t base, F& f) {
        for (; bits != 0; bits &= bits - 1)
            f(static_cast<int>(base + static_cast<std::size_t>(std::countr_zero(bits))));
    }
    bool SetHigh(std::size_t at, bool value);

    std::uint64_t low_ = 0;
    std::unique_ptr<std::vector<std::uint64_t>> high_;
};

}  // namespace engine
