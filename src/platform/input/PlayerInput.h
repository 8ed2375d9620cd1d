#pragma once
// Routes input actions to handler methods: an action named "Move" is delivered
// to the entry point "OnMove" (taking an InputContext) of every behaviour on this object.
#include <string_view>

#include "platform/binding/InputContext.h"
#include "platform/core/Component.h"

namespace engine {

class PlayerInput final : public Component {
public:
    // Delivers the action now (the runner's input script and tests call this);
    // nothing while this component is switched off or its object inactive.
    void Deliver(std::string_view action, const InputContext& ctx);
};

}  // namespace engine
