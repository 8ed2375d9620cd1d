#pragma once
// The colliders that casts can find, by layer, so that a cast pays only for the
// layers its mask holds (a look-out for the player's layer does not walk the ground
// around it). Colliders that move live in one list per layer, sorted along x. Those on
// static bodies that have stayed where they were placed (nearly all of a level) live
// in a flat grid, which answers the small casts that are made every step (ground
// probes, short rays) by reading a cell or two, and in a tree per layer of their own
// for long casts; the few too large for the grid's cells sit in small trees beside it.
// A flat record per collider holds what a cast tests (its world box, whether it may
// be reported), so candidates are weighed without reaching into Box2D's bodies. Kept
// in step with the Box2D fixtures by PhysicsBackend. Private to the physics room.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <box2d/b2_dynamic_tree.h>

#include "platform/physics/BoxSweep.h"
#include "platform/physics/CastMemo.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MovingList.h"
#include "platform/physics/UnturnedBox.h"

class b2Body;
class b2Fixture;

namespace engine {

class Collider;

// Where a collider's box sits on its body: enough to find it again once the body moves.
struct BodyBox {
    b2Vec2 center{0, 0};
    Vec2 half{};
    float angle = 0;
};

// What a cast needs to know of one collider. What a candidate's check and a hit's
// report read fill the first cache line (for an unturned box: all of it).
struct CastTarget {
    bool queryable = false;        // switched on, on an enabled body
    bool unturned = false;         // neither the box nor its body turned: Shape() answers as the fixture
    OrientedBox box;               // in the world; its half size is also the box's on its body
    Collider* collider = nullptr;  // what a hit reports
    b2Vec2 bodyAt{0, 0};           // where the body stood when the box was worked out
    b2Vec2 onBody{0, 0};           // the box's centre on its body
    // Read when it is placed or follows its body.
    b2AABB bounds{};  // around the fixture, skin included
    float angleOnBody = 0;
    const b2Body* body = nullptr;        // the fixture's
    const b2Fixture* fixture = nullptr;  // for Box2D's exact ray and point tests on a turned box

    // Where its box sits on its body, then box and bounds from where the body stands.
    void Place(const BodyBox& box);
    // Box and bounds from where the fixture's body now stands.
    void Follow();
    UnturnedBox Shape() const { return {bodyAt, onBody, {box.half.x, box.half.y}}; }
    // Box2D's exact point and ray tests on the fixture.
    bool TestPoint(b2Vec2 p) const { return unturned ? Shape().TestPoint(p) : FixtureTestPoint(p); }
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input) const {
        return unturned ? Shape().RayCast(output, input) : FixtureRayCast(output, input);
    }
    // Whether p lies within its bounds (a point outside cannot be inside the fixture). They
    // are worked out again as Follow works them out, from the first line.
    bool MayHold(b2Vec2 p) const {
        const Vec2 reach = Reach();
        return p.x >= box.center.x - reach.x && p.x <= box.center.x + reach.x && p.y >= box.center.y - reach.y &&
               p.y <= box.center.y + reach.y;
    }

private:
    // Half size of its bounds: as Box2D's box of the fixture, the skin around it included.
    Vec2 Reach() const { return box.AabbExtents() + Vec2{b2_polygonRadius, b2_polygonRadius}; }
    bool FixtureTestPoint(b2Vec2 p) const;
    bool FixtureRayCast(b2RayCastOutput* output, const b2RayCastInput& input) const;
};

class CastIndex {
public:
    static constexpr int kLayers = 32;

    // Adds the collider, or moves it to its new box and layer. fixed: on a static body,
    // so it may settle in the grid until it is moved.
    void Place(int slot, int layer, const CastTarget& target, bool fixed);
    // The collider moved with its body in a step: its box is worked out again from the
    // body when a cast next asks its layer (so a step pays nothing for the others).
    // False for one not listed as moving: it must be placed.
    bool Follow(int slot);
    void SetQueryable(int slot, bool queryable);
    void Remove(int slot);
    // Changes with every change above (and every rebuild of the grid): a cast answered
    // at one epoch is answered the same again for as long as it lasts.
    std::uint64_t Epoch() const { return epoch_; }
    // The last answer of each kind of cast made against it.
    CastMemo& RayMemo() { return rayMemo_; }
    CastMemo& BoxMemo() { return boxMemo_; }

    // f(target) for each collider on the mask's layers whose box may overlap; false stops.
    template <class F>
    void Query(LayerMask mask, const b2AABB& box, F&& f);
    // f(input, target) for each collider on the mask's layers whose box the ray may cross,
    // returning as Box2D's ray callbacks do: 0 stops, a fraction clips the ray, -1 goes on.
    template <class F>
    void RayCast(LayerMask mask, b2RayCastInput input, F&& f);

private:
    // Settled colliders no larger than this on either side go into the grid.
    static constexpr float kMaxGriddedSize = 128;
    // Nor do those placed farther out than this, where cells of a few units mean nothing
    // to a float: the grid's span stays small enough to count its cells.
    static constexpr float kMaxGriddedReach = 1e7f;
    static constexpr float kCellSize = 4;
    // Casts whose box spans more cells than this ask the settled trees instead.
    static constexpr int kMaxCellsPerCast = 16;

    // A candidate's check and a box cast's test and report read its first cache line only.
    struct alignas(64) Entry {
        CastTarget target;
        bool settled = false;  // in the grid and the settled trees, not the moving lists
        bool fresh = false;    // static and unmoved, in a moving list until the grid is next built
        int layer = -1;        // -1: not in the index
        int proxy = -1;        // settled: in its layer's settled tree
        int wideProxy = -1;    // settled but too large for the grid: in a wide tree too
        int at = -1;           // not settled: its place in its layer's moving list
    };
    // What following a step needs of a collider, by slot in an array of its own: the
    // write-back after a step touches no entry.
    struct Lag {
        std::int8_t layer = -1;  // of the moving list it is in; -1 when in none
        bool stale = false;      // moved since its moving list last saw it (queued by layer)
        bool follow = false;     // stale, and its box is yet to be worked out from its body
    };
    struct Layers {
        b2DynamicTree trees[kLayers];
        std::uint32_t populated = 0;  // layers with at least one collider
        int counts[kLayers] = {};
        int Add(int layer, const b2AABB& box, int slot);
        void Remove(int layer, int proxy);
    };
    struct GridItem {
        b2AABB bounds;
        int slot;
        std::uint32_t layerBit;  // 0 once its collider has left the grid: no mask holds it
    };
    struct CellRange {
        int x0, y0, x1, y1;
        int Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };

    const CastTarget& TargetOf(const b2DynamicTree& tree, int32 proxy) const {
        return entries_[reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy))].target;
    }
    static bool Overlaps(const b2AABB& a, const b2AABB& b) {
        return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
               a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
    }
    static bool Gridded(const b2AABB& b) {
        return b.upperBound.x - b.lowerBound.x <= kMaxGriddedSize &&
               b.upperBound.y - b.lowerBound.y <= kMaxGriddedSize && b.lowerBound.x >= -kMaxGriddedReach &&
               b.upperBound.x <= kMaxGriddedReach && b.lowerBound.y >= -kMaxGriddedReach &&
               b.upperBound.y <= kMaxGriddedReach;
    }
    template <class F>
    bool QueryTrees(const Layers& layers, std::uint32_t bits, const b2AABB& box, F& f) const;
    template <class F>
    bool RayCastTrees(const Layers& layers, std::uint32_t bits, b2RayCastInput& input, F& f) const;
    void Insert(Entry& e, int slot, int layer, bool fresh);
    void Unlist(Entry& e);
    // A moving collider's place in its list follows it only once a cast asks its layer:
    // most layers of moving things (enemies, their shots) are never cast against.
    void Defer(int slot);
    void CatchUp(std::uint32_t layerBits) {
        if (layerBits & staleLayers_) MoveStale(layerBits & staleLayers_);
    }
    void MoveStale(std::uint32_t layerBits);
    void Unlink(Entry& e, int slot);
    // A settled collider leaving the grid leaves its items behind until the next build,
    // turned off where they lie.
    void Ungrid(const Entry& e, int slot);
    void RebuildGrid();
    // Fresh static colliders join the grid in batches, so building it stays rare.
    void SettleFresh() {
        if (fresh_ != 0 && fresh_ > settledCount_ / 8) RebuildGrid();
    }
    // The grid's cells a box covers, clamped to the grid; false when there is no grid or
    // the box is not a number. Inlined into each cast: a call would cost it half again.
    [[gnu::always_inline]] bool CellsOf(const b2AABB& box, CellRange& range) const;
    // CellsOf for a box not wholly inside the grid, in cells from its lower corner.
    bool ClampedCellsOf(float x0, float y0, float x1, float y1, CellRange& range) const;
    // The first column and row of a box that lies in the grid, as CellsOf finds them.
    int ColumnOf(float x) const { return Floor((x - origin_.x) * inverseCell_); }
    int RowOf(float y) const { return Floor((y - origin_.y) * inverseCell_); }
    static int Floor(float cells) { return cells > 0 ? static_cast<int>(cells) : 0; }
    // f(item) once for each settled collider on the mask's layers whose bounds overlap box.
    template <class F>
    void ForGridItems(std::uint32_t layerBits, const b2AABB& box, const CellRange& range, F&& f) const;

    template <class F>
    struct QueryAdapter {
        F& f;
        const CastIndex& index;
        const b2DynamicTree& tree;
        bool going = true;
        bool QueryCallback(int32 proxy) { return going = f(index.TargetOf(tree, proxy)); }
    };
    template <class F>
    struct RayAdapter {
        F& f;
        const CastIndex& index;
        const b2DynamicTree& tree;
        float fraction;  // the nearest hit so far clips the rays into the other layers
        bool stopped = false;
        float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
            const float value = f(input, index.TargetOf(tree, proxy));
            if (value == 0) stopped = true;
            if (value >= 0 && value < fraction) fraction = value;
            return value;
        }
    };

    // Tells an entry where its moving list now keeps it.
    auto Where() {
        return [this](int slot, int at) { entries_[static_cast<std::size_t>(slot)].at = at; };
    }

    MovingList moving_[kLayers];
    std::uint32_t movingLayers_ = 0;  // layers whose moving list holds a collider
    Layers settled_, wide_;
    std::vector<int> stale_[kLayers];  // slots whose place in the moving list lags, by layer
    std::uint32_t staleLayers_ = 0;
    std::vector<Entry> entries_;  // by collider slot
    std::vector<Lag> lags_;       // by collider slot
    // The grid: cells in rows from its lower corner, each a run of items.
    std::vector<GridItem> items_;
    std::vector<int> cellStart_;  // cells + 1 offsets into items_
    b2Vec2 origin_{0, 0};
    float inverseCell_ = 1 / kCellSize;
    int columns_ = 0, rows_ = 0;
    float columnSpan_ = 0, rowSpan_ = 0;  // the same, as floats
    std::vector<int> fill_;               // while building
    int fresh_ = 0, settledCount_ = 0;
    std::uint64_t epoch_ = 0;
    CastMemo rayMemo_, boxMemo_;
};

inline bool CastIndex::CellsOf(const b2AABB& box, CellRange& range) const {
    const float x0 = (box.lowerBound.x - origin_.x) * inverseCell_, x1 = (box.upperBound.x - origin_.x) * inverseCell_;
    const float y0 = (box.lowerBound.y - origin_.y) * inverseCell_, y1 = (box.upperBound.y - origin_.y) * inverseCell_;
    // Inside the grid (nearly every cast), truncation is the floor. An empty grid holds no
    // box: its spans are 0.
    if (x0 >= 0 && y0 >= 0 && x1 < columnSpan_ && y1 < rowSpan_) {
        range = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
        return true;
    }
    return ClampedCellsOf(x0, y0, x1, y1, range);
}

template <class F>
void CastIndex::ForGridItems(std::uint32_t layerBits, const b2AABB& box, const CellRange& range, F&& f) const {
    // Within one cell (most small casts), each item is met once as it is.
    const bool oneCell = range.x0 == range.x1 && range.y0 == range.y1;
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            const int cell = y * columns_ + x;
            const GridItem* it = items_.data() + cellStart_[static_cast<std::size_t>(cell)];
            const GridItem* end = items_.data() + cellStart_[static_cast<std::size_t>(cell) + 1];
            for (; it != end; ++it) {
                if (!(it->layerBit & layerBits) || !Overlaps(it->bounds, box)) continue;
                // Spanning several cells, an item is met once: in the first cell both share.
                if (!oneCell && (std::max(ColumnOf(it->bounds.lowerBound.x), range.x0) != x ||
                                 std::max(RowOf(it->bounds.lowerBound.y), range.y0) != y))
                    continue;
                if (!f(*it)) return;
            }
        }
    }
}

// Each returns false when the callback asked to stop.
template <class F>
bool CastIndex::QueryTrees(const Layers& layers, std::uint32_t bits, const b2AABB& box, F& f) const {
    for (bits &= layers.populated; bits; bits &= bits - 1) {
        const b2DynamicTree& tree = layers.trees[__builtin_ctz(bits)];
        QueryAdapter<F> adapter{f, *this, tree};
        tree.Query(&adapter, box);
        if (!adapter.going) return false;
    }
    return true;
}

template <class F>
bool CastIndex::RayCastTrees(const Layers& layers, std::uint32_t bits, b2RayCastInput& input, F& f) const {
    for (bits &= layers.populated; bits; bits &= bits - 1) {
        const b2DynamicTree& tree = layers.trees[__builtin_ctz(bits)];
        RayAdapter<F> adapter{f, *this, tree, input.maxFraction};
        tree.RayCast(&adapter, input);
        if (adapter.stopped) return false;
        input.maxFraction = adapter.fraction;
    }
    return true;
}

template <class F>
void CastIndex::Query(LayerMask mask, const b2AABB& box, F&& f) {
    SettleFresh();
    CatchUp(mask.value);
    for (std::uint32_t bits = mask.value & movingLayers_; bits; bits &= bits - 1)
        if (!moving_[__builtin_ctz(bits)].Query(
                box, [&](int slot) { return f(entries_[static_cast<std::size_t>(slot)].target); }))
            return;
    const std::uint32_t settledLayers = mask.value & settled_.populated;
    if (!settledLayers) return;
    CellRange range;
    if (!CellsOf(box, range) || range.Count() > kMaxCellsPerCast) {
        QueryTrees(settled_, settledLayers, box, f);
        return;
    }
    bool going = true;
    ForGridItems(settledLayers, box, range,
                 [&](const GridItem& item) { return going = f(entries_[static_cast<std::size_t>(item.slot)].target); });
    if (going) QueryTrees(wide_, settledLayers, box, f);
}

template <class F>
void CastIndex::RayCast(LayerMask mask, b2RayCastInput input, F&& f) {
    SettleFresh();
    CatchUp(mask.value);
    for (std::uint32_t bits = mask.value & movingLayers_; bits; bits &= bits - 1)
        if (!moving_[__builtin_ctz(bits)].RayCast(input, [&](const b2RayCastInput& in, int slot) {
                return f(in, entries_[static_cast<std::size_t>(slot)].target);
            }))
            return;
    const std::uint32_t settledLayers = mask.value & settled_.populated;
    if (!settledLayers) return;
    const b2Vec2 end = input.p1 + input.maxFraction * (input.p2 - input.p1);
    const b2AABB box{b2Min(input.p1, end), b2Max(input.p1, end)};
    CellRange range;
    if (!CellsOf(box, range) || range.Count() > kMaxCellsPerCast) {
        RayCastTrees(settled_, settledLayers, input, f);
        return;
    }
    // Every settled collider near the ray is asked, the nearest hit so far clipping it.
    bool going = true;
    ForGridItems(settledLayers, box, range, [&](const GridItem& item) {
        const float value = f(input, entries_[static_cast<std::size_t>(item.slot)].target);
        if (value >= 0 && value < input.maxFraction) input.maxFraction = value;
        return going = value != 0;
    });
    if (going) RayCastTrees(wide_, settledLayers, input, f);
}

}  // namespace engine
