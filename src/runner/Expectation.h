#pragma once
// The outcome checks of input scripts (`expect ...` lines), judged against the running game.
#include <string>
#include <vector>

#include "runner/InputScript.h"

namespace engine {
class Engine;
}

// Empty when the expect line holds; otherwise what was found instead, in words.
// log holds every log line written so far.
std::string FailedExpectation(const InputEvent& expect, const engine::Engine& engine,
                              const std::vector<std::string>& log);
