#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"

namespace engine {

void Behaviour::StartSequence(Sequence sequence) { engine().StartSequence(*this, std::move(sequence)); }

}  // namespace engine
