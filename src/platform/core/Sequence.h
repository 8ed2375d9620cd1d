#pragma once
// Timed sequences: C++20 coroutines resumed by the engine once per frame.
//
//   Sequence Fade() { while (v > 0) { v -= Time::DeltaTime(); co_await NextFrame(); } }
//   StartSequence(Fade());   // first step runs inside this call
//
// A sequence belongs to the behaviour it was started on and ends with it.
#include <coroutine>
#include <exception>
#include <memory>

namespace engine {

// Something that finishes later (a load, an initialisation); sequences can wait on it.
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<bool>(false)) {}
    bool IsDone() const { return *state_; }
    void Complete() { *state_ = true; }

private:
    std::shared_ptr<bool> state_;
};

struct Wait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Operation };
    Kind kind = Kind::None;
    double until = 0;          // absolute scaled or real time
    unsigned long frame = 0;   // frame in which the wait began
    AsyncOperation operation;
};

class Sequence {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to whoever runs it.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

namespace detail {
// Fills in the waiting sequence's wait condition; the engine checks it each frame.
Wait MakeFrameWait();
Wait MakeSecondsWait(double seconds, bool realtime);

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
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
    w.operation = op;
    return {w};
}

}  // namespace engine
