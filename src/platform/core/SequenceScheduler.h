#pragma once
// The engine's running sequences: started on an owner, resumed once per frame
// when what they wait for has come, killed with their owner or through a handle.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace engine {

class SequenceScheduler {
public:
    struct Clock {
        unsigned long frame;
        double scaledTime;
        double realTime;
    };
    // Called with the owner and the message of a sequence that failed.
    using ErrorSink = std::function<void(Handle owner, const char* what)>;

    explicit SequenceScheduler(ErrorSink onError) : onError_(std::move(onError)) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the first step now.
    std::uint64_t Start(Handle owner, Sequence sequence);
    void ResumeAll(const Clock& clock);
    void KillOwnedBy(Handle owner);
    bool IsRunning(std::uint64_t id) const;
    void Stop(std::uint64_t id);
    // Drops the slots of ended sequences; not while resuming.
    void Compact();
    std::size_t RunningCount() const;
    // Ends every sequence without running another step (the engine's shutdown).
    void Clear();

private:
    struct Running {
        Sequence::Handle root;
        Handle owner;
        std::uint64_t id;
        bool stopRequested;
    };
    // Runs one step of the sequence in that slot (its innermost awaited child).
    void RunStep(std::size_t index, Sequence::Handle step);
    void Finish(Running& s);
    bool IsOnStack(std::uint64_t id) const;

    std::vector<Running> running_;
    std::uint64_t nextId_ = 1;
    std::vector<std::uint64_t> onStack_;  // sequences whose steps are running, outermost first
    bool hasEnded_ = false;
    ErrorSink onError_;
};

}  // namespace engine
