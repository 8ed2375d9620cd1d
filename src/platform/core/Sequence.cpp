/*
 * Recycles the memory of coroutine frames, builds the waits that suspended sequences carry, and
 * passes handle calls on to the engine. A frame returns to the free list of its size class, so
 * freeing needs the size that was allocated. Waits record the current frame and, for seconds, an
 * absolute end time, which the scheduler later compares with its clock.
 */
#include "platform/core/Sequence.h"

#include <new>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace detail {
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are recycled

struct Unused {
    Unused* next;
};

// The engine runs on one thread; the pool is per thread all the same.
thread_local Unused* pool[kPooledClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* AllocateFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kPooledClasses && pool[c]) {
        Unused* f = pool[c];
        pool[c] = f->next;
        return f;
    }
    // Rounded up to the whole class, so that a later frame of the same class fits: 100 bytes is
    // class 2 and takes 128.
    return ::operator new(c < kPooledClasses ? c * kGrain : size);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kPooledClasses) {
        ::operator delete(frame);
        return;
    }
    // The link is written into the freed frame itself, so pooling takes no memory of its own.
    auto* f = static_cast<Unused*>(frame);
    f->next = pool[c];
    pool[c] = f;
}

Wait MakeFrameWait() {
    Wait w;
    w.kind = Wait::Kind::NextFrame;
    w.frame = Engine::Current().FrameCount();
    return w;
}

Wait MakeSecondsWait(double seconds, bool realtime) {
    Wait w = MakeFrameWait();
    if (seconds <= 0) return w;
    Engine& e = Engine::Current();
    w.kind = realtime ? Wait::Kind::RealSeconds : Wait::Kind::ScaledSeconds;
    w.until = (realtime ? e.RealTime() : e.ScaledTime()) + seconds;
    return w;
}

}  // namespace detail

// With no current engine a handle reads as not running.
bool SequenceHandle::IsRunning() const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->IsSequenceRunning(id_);
}

void SequenceHandle::Stop() {
    if (Engine* e = Engine::CurrentOrNull()) e->StopSequence(id_);
}

}  // namespace engine
