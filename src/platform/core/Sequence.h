#pragma once
// Timed sequences: C++20 coroutines resumed by the engine once per frame.
//
//   Sequence Fade() { while (v > 0) { v -= Time::DeltaTime(); co_await NextFrame(); } }
//   SequenceHandle fade = StartSequence(Fade());   // first step runs inside this call
//
// A sequence waits on one thing at a time: the next frame, scaled or real
// seconds, an operation, a condition (WaitUntil), or another sequence that it
// awaits (co_await Child()), which starts at once and resumes its parent in the
// frame it ends. A sequence belongs to the behaviour it was started on and ends
// with it, or when stopped through its handle; its children end with it.
// Waiting allocates nothing; coroutine frames come from a recycling pool.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// Something that finishes later (a load, an initialisation); sequences can wait on it.
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<bool>(false)) {}
    bool IsDone() const { return *state_; }
    void Complete() { *state_ = true; }

private:
    friend struct Wait;
    std::shared_ptr<bool> state_;
};

// What a suspended sequence waits for; the engine tests it once per frame.
struct Wait {
    enum class Kind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Operation, Condition };
    Kind kind = Kind::None;
    double until = 0;                     // absolute scaled or real time
    unsigned long frame = 0;              // frame in which the wait began
    std::shared_ptr<const bool> done;     // Operation (a copy of its flag, no allocation)
    bool (*test)(const void*) = nullptr;  // Condition, called on the awaiter that holds it
    const void* context = nullptr;

    static std::shared_ptr<const bool> FlagOf(const AsyncOperation& op) { return op.state_; }
};

namespace detail {
// Coroutine frames by size class, kept for reuse: starting a sequence every frame
// costs no allocation once the pool holds a frame of its size.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Wait wait;
        Handle child;   // the sequence this one awaits, if any
        Handle parent;  // the sequence awaiting this one, if any
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // An awaited sequence hands control straight back to its parent.
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                Handle parent = h.promise().parent;
                if (!parent) return std::noop_coroutine();
                parent.promise().child = {};
                return parent;
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await Child(): the child's first step runs now; the parent goes on in the
    // frame the child ends (at once when it ends in its first step). A failure in
    // the child comes out of the co_await.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Sequence::ChildAwaiter {
    Sequence child;
    bool await_ready() {
        if (!child.handle_) return true;
        child.handle_.resume();
        return child.handle_.done();
    }
    void await_suspend(Handle parent) noexcept {
        parent.promise().child = child.handle_;
        child.handle_.promise().parent = parent;
    }
    void await_resume() {
        if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
    }
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && { return {std::move(*this)}; }

// Stops a started sequence from outside; reads as not running once it ended.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::uint64_t id) : id_(id) {}
    bool IsRunning() const;
    // Ends the sequence (and the sequences it awaits) without running another step.
    void Stop();

private:
    std::uint64_t id_ = 0;
};

namespace detail {
Wait MakeFrameWait();
Wait MakeSecondsWait(double seconds, bool realtime);

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

template <class Predicate>
struct ConditionAwaiter {
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(Sequence::Handle h) {
        Wait w = MakeFrameWait();
        w.kind = Wait::Kind::Condition;
        w.test = [](const void* self) { return static_cast<const ConditionAwaiter*>(self)->Holds(); };
        w.context = this;
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
    bool Holds() const { return const_cast<Predicate&>(predicate)(); }
};
}  // namespace detail

// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() { return {detail::MakeFrameWait()}; }
// Resumes on the first frame at which this much scaled time has passed (0 or less: next frame).
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {detail::MakeSecondsWait(seconds, false)}; }
// Same with real time, which runs on while the time scale is 0.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) { return {detail::MakeSecondsWait(seconds, true)}; }
// Resumes on the first frame at which the operation is done.
inline detail::WaitAwaiter WaitUntilDone(const AsyncOperation& op) {
    Wait w = detail::MakeFrameWait();
    w.kind = Wait::Kind::Operation;
    w.done = Wait::FlagOf(op);
    return {std::move(w)};
}
// Goes on at once when the condition holds, else on the first later frame at which it does.
template <class Predicate>
detail::ConditionAwaiter<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate) {
    return {std::forward<Predicate>(predicate)};
}

}  // namespace engine
