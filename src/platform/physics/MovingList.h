#pragma once
// The moving colliders of one layer, sorted by the left edge of their boxes. A side-
// scrolling level spreads what moves along x, so a cast meets only the few whose boxes
// start within its reach, found by one binary search; and a collider that moved a
// step slides to its new place, a rank or two from its old one. Private to the cast
// index, which is told each item's new place through `where(slot, at)`.
#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/b2_collision.h>

namespace engine {

class MovingList {
public:
    struct Item {
        b2AABB bounds;
        int slot;  // -1: a hole left by a removal, still in order
    };

    template <class Where>
    void Add(const b2AABB& bounds, int slot, Where&& where) {
        items_.push_back({bounds, slot});
        ++live_;
        Widen(bounds);
        Slide(static_cast<int>(items_.size()) - 1, where);
    }
    template <class Where>
    void Move(int at, const b2AABB& bounds, Where&& where) {
        items_[static_cast<std::size_t>(at)].bounds = bounds;
        Widen(bounds);
        Slide(at, where);
    }
    // Leaves a hole, closed once holes outnumber the items (so a removal costs no shift).
    template <class Where>
    void Remove(int at, Where&& where) {
        items_[static_cast<std::size_t>(at)].slot = -1;
        --live_;
        if (static_cast<int>(items_.size()) - live_ > live_ + kSpareHoles) Compact(where);
    }
    bool Empty() const { return live_ == 0; }

    // f(slot) for each item whose box overlaps box, left to right; false stops (and
    // Query then returns false).
    template <class F>
    bool Query(const b2AABB& box, F&& f) const {
        for (auto it = First(box.lowerBound.x); it != items_.end() && it->bounds.lowerBound.x <= box.upperBound.x;
             ++it) {
            if (it->slot < 0 || !Overlaps(it->bounds, box)) continue;
            if (!f(it->slot)) return false;
        }
        return true;
    }
    // f(input, slot) for each item whose box the segment may cross, as Box2D's tree does
    // it: f returns 0 to stop (then RayCast returns false), a fraction to clip the ray
    // to, or -1 to pass. input.maxFraction is left clipped.
    template <class F>
    bool RayCast(b2RayCastInput& input, F&& f) const {
        const b2Vec2 p1 = input.p1, d = input.p2 - input.p1;
        const b2Vec2 normal = b2Cross(1.0f, d), reach = b2Abs(normal);  // the segment's separating axis
        b2AABB box = SegmentBox(input);
        for (auto it = First(box.lowerBound.x); it != items_.end() && it->bounds.lowerBound.x <= box.upperBound.x;
             ++it) {
            if (it->slot < 0 || !Overlaps(it->bounds, box)) continue;
            const b2Vec2 c = it->bounds.GetCenter(), h = it->bounds.GetExtents();
            if (std::fabs(b2Dot(normal, p1 - c)) - b2Dot(reach, h) > 0) continue;
            const float value = f(static_cast<const b2RayCastInput&>(input), it->slot);
            if (value == 0) return false;
            if (value > 0 && value < input.maxFraction) {
                input.maxFraction = value;
                box = SegmentBox(input);
            }
        }
        return true;
    }

private:
    static constexpr int kSpareHoles = 16;

    static bool Overlaps(const b2AABB& a, const b2AABB& b) {
        return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
               a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
    }
    static b2AABB SegmentBox(const b2RayCastInput& input) {
        const b2Vec2 end = input.p1 + input.maxFraction * (input.p2 - input.p1);
        return {b2Min(input.p1, end), b2Max(input.p1, end)};
    }
    // The first item that may reach as far right as x: none starting further left can.
    // Casts mostly come in turn along the level (each enemy looks out in the order it was
    // made), so the search gallops out from where the last one ended, then halves.
    std::vector<Item>::const_iterator First(float x) const {
        const float from = x - widest_;
        const auto before = [from](const Item& i) { return i.bounds.lowerBound.x < from; };
        const std::size_t n = items_.size(), at = std::min(hint_, n);
        std::size_t lo = 0, hi = n;          // the answer lies in [lo, hi]
        if (at < n && before(items_[at])) {  // ahead of it: probes at + 1, + 2, + 4, ...
            lo = at + 1;
            for (std::size_t step = 1; at + step < n; step *= 2) {
                if (!before(items_[at + step])) {
                    hi = at + step;
                    break;
                }
                lo = at + step + 1;
            }
        } else {  // at or behind it: probes at - 1, - 2, - 4, ...
            hi = at;
            for (std::size_t step = 1; step <= at; step *= 2) {
                if (before(items_[at - step])) {
                    lo = at - step + 1;
                    break;
                }
                hi = at - step;
            }
        }
        const auto first = std::partition_point(items_.begin() + static_cast<std::ptrdiff_t>(lo),
                                                items_.begin() + static_cast<std::ptrdiff_t>(hi), before);
        hint_ = static_cast<std::size_t>(first - items_.begin());
        return first;
    }
    void Widen(const b2AABB& b) { widest_ = std::max(widest_, b.upperBound.x - b.lowerBound.x); }
    // Moves the item at `at` left or right until the order holds again around it.
    template <class Where>
    void Slide(int at, Where& where) {
        const Item moving = items_[static_cast<std::size_t>(at)];
        const float x = moving.bounds.lowerBound.x;
        const auto told = [&](int i) {
            const Item& item = items_[static_cast<std::size_t>(i)];
            if (item.slot >= 0) where(item.slot, i);
        };
        int i = at;
        for (; i > 0 && items_[static_cast<std::size_t>(i) - 1].bounds.lowerBound.x > x; --i) {
            items_[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i) - 1];
            told(i);
        }
        const int last = static_cast<int>(items_.size()) - 1;
        if (i == at)
            for (; i < last && items_[static_cast<std::size_t>(i) + 1].bounds.lowerBound.x < x; ++i) {
                items_[static_cast<std::size_t>(i)] = items_[static_cast<std::size_t>(i) + 1];
                told(i);
            }
        items_[static_cast<std::size_t>(i)] = moving;
        told(i);
    }
    template <class Where>
    void Compact(Where& where) {
        std::erase_if(items_, [](const Item& i) { return i.slot < 0; });
        widest_ = 0;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            Widen(items_[static_cast<std::size_t>(i)].bounds);
            where(items_[static_cast<std::size_t>(i)].slot, i);
        }
    }

    std::vector<Item> items_;
    int live_ = 0;
    float widest_ = 0;              // of any item since the last compaction: how far left a reach begins
    mutable std::size_t hint_ = 0;  // where the last search ended
};

}  // namespace engine
