#include "platform/core/SequenceScheduler.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Accumulated float frame times drift; a wait counts as over within this margin.
constexpr double kTimeTolerance = 1e-6;

bool ReadyToResume(const Wait& w, const SequenceScheduler::Clock& clock) {
    if (clock.frame <= w.frame) return false;
    switch (w.kind) {
        case Wait::Kind::None:
        case Wait::Kind::NextFrame: return true;
        case Wait::Kind::ScaledSeconds: return clock.scaledTime + kTimeTolerance >= w.until;
        case Wait::Kind::RealSeconds: return clock.realTime + kTimeTolerance >= w.until;
        case Wait::Kind::Operation: return !w.done || *w.done;
        case Wait::Kind::Condition: return w.test(w.context);
    }
    return true;
}

Sequence::Handle Innermost(Sequence::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

}  // namespace

SequenceScheduler::~SequenceScheduler() { Clear(); }

void SequenceScheduler::Clear() {
    for (Running& s : running_)
        if (s.root) s.root.destroy();
    running_.clear();
}

std::uint64_t SequenceScheduler::Start(Handle owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return 0;
    const std::uint64_t id = nextId_++;
    running_.push_back({h, owner, id, false});
    // The step may start more sequences and move the list: the slot is found again by index.
    const std::size_t index = running_.size() - 1;
    RunStep(index, h);
    return id;
}

void SequenceScheduler::RunStep(std::size_t index, Sequence::Handle step) {
    onStack_.push_back(running_[index].id);
    step.resume();  // an ending child resumes its parents in turn
    onStack_.pop_back();
    Running& s = running_[index];
    if (s.root.done() || s.stopRequested) Finish(s);
}

void SequenceScheduler::ResumeAll(const Clock& clock) {
    // Sequences started during this pass wait for the next frame.
    for (std::size_t i = 0, n = running_.size(); i < n; ++i) {
        if (!running_[i].root) continue;
        Sequence::Handle inner = Innermost(running_[i].root);
        if (ReadyToResume(inner.promise().wait, clock)) RunStep(i, inner);
    }
}

void SequenceScheduler::Finish(Running& s) {
    if (!s.root) return;
    if (s.root.done() && s.root.promise().error) {
        try {
            std::rethrow_exception(s.root.promise().error);
        } catch (const std::exception& e) {
            onError_(s.owner, e.what());
        } catch (...) {
            onError_(s.owner, "unknown exception");
        }
    }
    s.root.destroy();
    s.root = {};
    hasEnded_ = true;
}

void SequenceScheduler::KillOwnedBy(Handle owner) {
    for (Running& s : running_) {
        if (!s.root || s.owner != owner) continue;
        if (IsOnStack(s.id))
            s.stopRequested = true;
        else
            Finish(s);
    }
}

bool SequenceScheduler::IsRunning(std::uint64_t id) const {
    if (id == 0) return false;
    for (const Running& s : running_)
        if (s.id == id) return static_cast<bool>(s.root);
    return false;
}

void SequenceScheduler::Stop(std::uint64_t id) {
    if (id == 0) return;
    for (Running& s : running_) {
        if (s.id != id || !s.root) continue;
        // A sequence whose step is running (it stops itself, or its step started the
        // one that stops it) ends once that step has returned.
        if (IsOnStack(id))
            s.stopRequested = true;
        else
            Finish(s);
    }
}

bool SequenceScheduler::IsOnStack(std::uint64_t id) const {
    return std::find(onStack_.begin(), onStack_.end(), id) != onStack_.end();
}

void SequenceScheduler::Compact() {
    if (!hasEnded_) return;
    std::erase_if(running_, [](const Running& s) { return !s.root; });
    hasEnded_ = false;
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const Running& s) { return s.root; }));
}

}  // namespace engine
