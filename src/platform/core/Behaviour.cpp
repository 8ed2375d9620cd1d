/*
 * Passes a behaviour's sequence to the engine, naming the behaviour as owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace engine {

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    return engine().StartSequence(*this, std::move(sequence));
}

}  // namespace engine
