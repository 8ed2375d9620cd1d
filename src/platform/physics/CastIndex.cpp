#include "platform/physics/CastIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace engine {
namespace {

bool SameBox(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x == b.lowerBound.x && a.lowerBound.y == b.lowerBound.y && a.upperBound.x == b.upperBound.x &&
           a.upperBound.y == b.upperBound.y;
}

}  // namespace

void CastTarget::Place(const BodyBox& on) {
    onBody = on.center;
    box.half = on.half;
    angleOnBody = on.angle;
    Follow();
}

void CastTarget::Follow() {
    const b2Vec2 c = b2Mul(body->GetTransform(), onBody);
    box = OrientedBox::Make({c.x, c.y}, box.half, body->GetAngle() + angleOnBody);
    const Vec2 reach = Reach();
    bounds = {{c.x - reach.x, c.y - reach.y}, {c.x + reach.x, c.y + reach.y}};
    // Exactly unturned, +0 by its bits: a turn of -0 holds a sine of -0, which the copy
    // does not redo.
    const b2Rot& q = body->GetTransform().q;
    bodyAt = body->GetPosition();
    unturned = (std::bit_cast<std::uint32_t>(q.s) | std::bit_cast<std::uint32_t>(angleOnBody)) == 0 && q.c == 1;
}

bool CastTarget::FixtureTestPoint(b2Vec2 p) const { return fixture->TestPoint(p); }

bool CastTarget::FixtureRayCast(b2RayCastOutput* output, const b2RayCastInput& input) const {
    return fixture->RayCast(output, input, 0);
}

int CastIndex::Layers::Add(int layer, const b2AABB& box, int slot) {
    ++counts[layer];
    populated |= 1u << layer;
    return trees[layer].CreateProxy(box, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
}

void CastIndex::Layers::Remove(int layer, int proxy) {
    trees[layer].DestroyProxy(proxy);
    if (--counts[layer] == 0) populated &= ~(1u << layer);
}

void CastIndex::Insert(Entry& e, int slot, int layer, bool fresh) {
    e.layer = layer;
    e.settled = false;
    e.fresh = fresh;
    lags_[static_cast<std::size_t>(slot)].layer = static_cast<std::int8_t>(layer);
    fresh_ += fresh;
    moving_[layer].Add(e.target.bounds, slot, Where());
    movingLayers_ |= 1u << layer;
}

void CastIndex::Unlist(Entry& e) {
    MovingList& list = moving_[e.layer];
    list.Remove(e.at, Where());
    if (list.Empty()) movingLayers_ &= ~(1u << e.layer);
    e.at = -1;
}

void CastIndex::Unlink(Entry& e, int slot) {
    if (e.layer < 0) return;
    if (e.settled)
        settled_.Remove(e.layer, e.proxy);
    else
        Unlist(e);
    if (e.wideProxy >= 0)
        wide_.Remove(e.layer, e.wideProxy);
    else if (e.settled)
        Ungrid(e, slot);
    settledCount_ -= e.settled;
    fresh_ -= e.fresh;
    e.layer = -1;
    e.proxy = e.wideProxy = -1;
    e.settled = e.fresh = false;
    lags_[static_cast<std::size_t>(slot)] = {};  // a queued slot no longer stale is passed over
}

void CastIndex::Ungrid(const Entry& e, int slot) {
    // Its bounds are still those it was gridded with, so these are the cells it lies in.
    CellRange r{0, 0, -1, -1};
    CellsOf(e.target.bounds, r);
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const auto cell = static_cast<std::size_t>(y * columns_ + x);
            for (int i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
                if (items_[static_cast<std::size_t>(i)].slot == slot) items_[static_cast<std::size_t>(i)].layerBit = 0;
        }
    }
}

bool CastIndex::ClampedCellsOf(float x0, float y0, float x1, float y1, CellRange& range) const {
    if (columns_ == 0) return false;
    if (!(x1 >= 0 && y1 >= 0 && x0 < columnSpan_ && y0 < rowSpan_)) {
        // Beside the grid (or not a number): nothing settled there. An empty range answers it.
        range = {0, 0, -1, -1};
        return !(std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1));
    }
    // Clamped into the grid first, so that truncation is the floor.
    range.x0 = Floor(x0);
    range.y0 = Floor(y0);
    range.x1 = x1 < columnSpan_ - 1 ? static_cast<int>(x1) : columns_ - 1;
    range.y1 = y1 < rowSpan_ - 1 ? static_cast<int>(y1) : rows_ - 1;
    return true;
}

void CastIndex::Defer(int slot) {
    Lag& lag = lags_[static_cast<std::size_t>(slot)];
    if (lag.stale) return;
    lag.stale = true;
    stale_[lag.layer].push_back(slot);
    staleLayers_ |= 1u << lag.layer;
}

void CastIndex::MoveStale(std::uint32_t layerBits) {
    for (std::uint32_t bits = layerBits; bits; bits &= bits - 1) {
        const int layer = __builtin_ctz(bits);
        for (const int slot : stale_[layer]) {
            Lag& lag = lags_[static_cast<std::size_t>(slot)];
            if (!lag.stale || lag.layer != layer) continue;  // unlinked, or queued twice, since
            Entry& e = entries_[static_cast<std::size_t>(slot)];
            if (lag.follow) e.target.Follow();
            lag.follow = false;
            lag.stale = false;
            moving_[layer].Move(e.at, e.target.bounds, Where());
        }
        stale_[layer].clear();
    }
    staleLayers_ &= ~layerBits;
}

void CastIndex::Place(int slot, int layer, const CastTarget& target, bool fixed) {
    // A candidate of a cast reads the first line of its entry alone.
    static_assert(offsetof(Entry, target) + offsetof(CastTarget, onBody) + sizeof(b2Vec2) <= 64);
    const auto at = static_cast<std::size_t>(slot);
    if (entries_.size() <= at) entries_.resize(at + 1), lags_.resize(at + 1);
    Entry& e = entries_[at];
    ++epoch_;
    lags_[at].follow = false;  // placed as it now is
    const bool isNew = e.layer < 0;
    const bool stays = !isNew && SameBox(e.target.bounds, target.bounds);
    if (e.layer == layer && !e.settled) {
        e.target = target;
        if (e.fresh && !stays) e.fresh = false, --fresh_;  // it moves: it stays in the tree
        if (!stays) Defer(slot);
        return;
    }
    if (e.layer == layer && stays) {  // settled, and still where it was
        e.target = target;
        return;
    }
    // New here, on another layer, or a settled collider that moved: unlinked from where
    // its old box put it.
    const bool fresh = fixed && (isNew || ((e.settled || e.fresh) && stays));
    Unlink(e, slot);
    e.target = target;
    Insert(e, slot, layer, fresh);
}

bool CastIndex::Follow(int slot) {
    const auto at = static_cast<std::size_t>(slot);
    // Only in a moving list (not settled, and in the index) does it follow its body.
    if (at >= lags_.size() || lags_[at].layer < 0) return false;
    ++epoch_;
    lags_[at].follow = true;
    Defer(slot);
    return true;
}

void CastIndex::SetQueryable(int slot, bool queryable) {
    const auto at = static_cast<std::size_t>(slot);
    if (at >= entries_.size()) return;
    ++epoch_;
    entries_[at].target.queryable = queryable;
}

void CastIndex::Remove(int slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (entries_.size() <= at) return;
    ++epoch_;
    Unlink(entries_[at], slot);
    entries_[at] = {};
}

void CastIndex::RebuildGrid() {
    ++epoch_;  // the same answers, but ties may be met in another order
    // The fresh colliders leave the moving lists for the settled trees.
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (!e.fresh) continue;
        Unlist(e);
        lags_[slot] = {};
        e.proxy = settled_.Add(e.layer, e.target.bounds, static_cast<int>(slot));
        if (!Gridded(e.target.bounds)) e.wideProxy = wide_.Add(e.layer, e.target.bounds, static_cast<int>(slot));
        e.fresh = false;
        e.settled = true;
        ++settledCount_;
    }
    fresh_ = 0;
    items_.clear();
    columns_ = rows_ = 0;
    columnSpan_ = rowSpan_ = 0;
    b2AABB all{{0, 0}, {0, 0}};
    int members = 0;
    for (const Entry& e : entries_) {
        if (!e.settled || e.wideProxy >= 0) continue;
        all = members++ ? b2AABB{b2Min(all.lowerBound, e.target.bounds.lowerBound),
                                 b2Max(all.upperBound, e.target.bounds.upperBound)}
                        : e.target.bounds;
    }
    if (members == 0) return;
    // Cells of a fixed size, unless the colliders are so spread out that most cells would
    // stay empty: then larger ones, so the grid never outgrows its contents by much.
    float cell = kCellSize;
    const auto span = [&](float length) { return static_cast<long>(std::floor(length / cell)) + 1; };
    while (span(all.upperBound.x - all.lowerBound.x) * span(all.upperBound.y - all.lowerBound.y) > 4L * members + 1024)
        cell *= 2;
    inverseCell_ = 1.0f / cell;
    origin_ = all.lowerBound;
    columns_ = static_cast<int>(span(all.upperBound.x - all.lowerBound.x));
    rows_ = static_cast<int>(span(all.upperBound.y - all.lowerBound.y));
    columnSpan_ = static_cast<float>(columns_);
    rowSpan_ = static_cast<float>(rows_);
    // Counted, then placed: each cell's items in one run.
    cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    const auto forCells = [&](const b2AABB& b, auto&& g) {
        CellRange r{0, 0, -1, -1};
        CellsOf(b, r);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) g(y * columns_ + x);
    };
    for (const Entry& e : entries_)
        if (e.settled && e.wideProxy < 0)
            forCells(e.target.bounds, [&](int cell) { ++cellStart_[static_cast<std::size_t>(cell) + 1]; });
    for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    items_.resize(static_cast<std::size_t>(cellStart_.back()));
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& e = entries_[slot];
        if (!e.settled || e.wideProxy >= 0) continue;
        forCells(e.target.bounds, [&](int cell) {
            items_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(cell)]++)] = {
                e.target.bounds, static_cast<int>(slot), 1u << e.layer};
        });
    }
}

}  // namespace engine
