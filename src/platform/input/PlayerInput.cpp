/*
 * Delivers an input action by putting "On" before its name and sending that, with the context,
 * through the type registry to this component's object.
 */
#include "platform/input/PlayerInput.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace engine {

void PlayerInput::Deliver(std::string_view action, const InputContext& ctx) {
    if (!IsActiveAndEnabled() || action.empty()) return;
    auto& registry = engine().System<TypeRegistry>();
    // The handler's name is built on the stack: actions arrive every frame.
    std::array<char, 64> buffer;
    // The prefix takes two of the 64 bytes, so actions of up to 62 characters fit; longer ones go
    // through a std::string.
    if (action.size() + 2 <= buffer.size()) {
        std::memcpy(buffer.data(), "On", 2);
        std::memcpy(buffer.data() + 2, action.data(), action.size());
        registry.SendInput(gameObject(), std::string_view(buffer.data(), action.size() + 2), ctx);
    } else {
        registry.SendInput(gameObject(), "On" + std::string(action), ctx);
    }
}

}  // namespace engine
