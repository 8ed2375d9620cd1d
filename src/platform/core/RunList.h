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
        const auto at = Find(order);
        const auto i = static_cast<std::size_t>(at - entries_.begin());
        if (at != entries_.end() && at->order == order) {
            if (!at->behaviour) --holes_;
            at->behaviour = &b;
            return;
        }
        entries_.insert(at, {order, &b});
        if (walking_ && i <= cursor_) ++cursor_;
    }

    void Remove(std::uint64_t order) {
        const auto at = Find(order);
        if (at == entries_.end() || at->order != order || !at->behaviour) return;
        at->behaviour = nullptr;
        ++holes_;
    }

    // f(behaviour) for each one in the list, in creation order, among those created
    // before `end` (a creation number): what is made during the walk waits.
    template <class F>
    void ForEach(std::uint64_t end, F&& f) {
        walking_ = true;
        for (cursor_ = 0; cursor_ < entries_.size() && entries_[cursor_].order < end; ++cursor_) {
            // The behaviours lie apart in memory: ask for the ones just ahead early,
            // their first 64 bytes, which mostly straddle two cache lines.
            if (cursor_ + kAhead < entries_.size()) {
                const char* ahead = reinterpret_cast<const char*>(entries_[cursor_ + kAhead].behaviour);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 63);
            }
            if (Behaviour* b = entries_[cursor_].behaviour) f(*b);
        }
        walking_ = false;
    }

    // Closes the holes once they are many (not while walking).
    void Compact() {
        if (holes_ <= 64 || holes_ * 4 <= entries_.size()) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.behaviour; });
        holes_ = 0;
    }

private:
    static constexpr std::size_t kAhead = 16;
    struct Entry {
        std::uint64_t order;
        Behaviour* behaviour;  // null: a hole
    };
    std::vector<Entry>::iterator Find(std::uint64_t order) {
        // Most additions come in creation order: look at the end first.
        if (entries_.empty() || entries_.back().order < order) return entries_.end();
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, std::uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    std::size_t cursor_ = 0;
    bool walking_ = false;
};

}  // namespace engine
