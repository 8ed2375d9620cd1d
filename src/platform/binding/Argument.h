#pragma once
// The one argument that animation events, timeline signals and widget callbacks
// may pass to an entry point.
#include <string>
#include <variant>

namespace engine {

using Argument = std::variant<std::monostate, bool, int, float, std::string>;

}  // namespace engine
