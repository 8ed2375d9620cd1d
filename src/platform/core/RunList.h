#pragma once
// The behaviours that get one kind of handler this frame (started, switched on, on
// an active object), densely in creation order, so that the frame loop walks one
// array and touches no switched-off or inactive behaviour. The engine keeps it in
// step on start, enable, disable, activation and destruction; a behaviour that
// leaves keeps a hole until the end of the frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class RunList {
public:
    // Adds it at its place in creation order (order: its creation number); a
    // behaviour added while the list is being walked runs this time when its place
    // is still ahead of the walk, as it would in a list of every behaviour.
    void Add(Behaviour& b, std::uint64_t order) {
        const std::size_t i = Find(order);
        if (i < orders_.size() && orders_[i] == order) {
            if (!behaviours_[i]) --holes_;
            behaviours_[i] = &b;
            return;
        }
        orders_.insert(orders_.begin() + static_cast<std::ptrdiff_t>(i), order);
        behaviours_.insert(behaviours_.begin() + static_cast<std::ptrdiff_t>(i), &b);
        if (!walking_) return;
        if (order < walkEnd_) ++walkCount_;
        if (i <= cursor_) ++cursor_;
    }

    void Remove(std::uint64_t order) {
        const std::size_t i = Find(order);
        if (i == orders_.size() || orders_[i] != order || !behaviours_[i]) return;
        behaviours_[i] = nullptr;
        ++holes_;
    }

    // f(behaviour) for each one in the list, in creation order, among those created
    // before `end` (a creation number): what is made during the walk waits.
    template <class F>
    void ForEach(std::uint64_t end, F&& f) {
        walking_ = true;
        walkEnd_ = end;
        walkCount_ = Find(end);
        // The walk reads the pointers alone. The behaviours lie apart in memory, so each
        // one's first line is asked for a few handlers before its turn (a hole asks for
        // nothing: a prefetch of null is no fault). Asking for more (second lines, the
        // objects) costs a frame of many small behaviours more than it saves the others.
        for (cursor_ = 0; cursor_ < walkCount_; ++cursor_) {
            if (cursor_ + kAhead < walkCount_) __builtin_prefetch(behaviours_[cursor_ + kAhead]);
            if (Behaviour* b = behaviours_[cursor_]) f(*b);
        }
        walking_ = false;
    }

    // Closes the holes once they are many (not while walking).
    void Compact() {
        if (holes_ <= 64 || holes_ * 4 <= orders_.size()) return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < orders_.size(); ++i) {
            if (!behaviours_[i]) continue;
            orders_[out] = orders_[i];
            behaviours_[out++] = behaviours_[i];
        }
        orders_.resize(out);
        behaviours_.resize(out);
        holes_ = 0;
    }

private:
    static constexpr std::size_t kAhead = 16;

    // The place of the first entry created at or after `order`.
    std::size_t Find(std::uint64_t order) const {
        // Most additions come in creation order, and every walk covers the whole list:
        // look at the end first.
        if (orders_.empty() || orders_.back() < order) return orders_.size();
        return static_cast<std::size_t>(std::lower_bound(orders_.begin(), orders_.end(), order) - orders_.begin());
    }

    // Side by side: the walk reads only the behaviours, eight to a cache line.
    std::vector<std::uint64_t> orders_;
    std::vector<Behaviour*> behaviours_;  // null: a hole
    std::size_t holes_ = 0;
    std::size_t cursor_ = 0;
    std::uint64_t walkEnd_ = 0;
    std::size_t walkCount_ = 0;  // while walking: the entries created before walkEnd_
    bool walking_ = false;
};

}  // namespace engine
