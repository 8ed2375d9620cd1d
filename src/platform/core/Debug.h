/*
 * Passes game text to the current engine's log at one of three levels. Engine::Current throws
 * std::logic_error when no engine is running.
 */
#pragma once
// Log lines from game code.
#include <string_view>

#include "platform/core/Engine.h"

namespace engine {

class Debug {
public:
    static void Log(std::string_view text) { Engine::Current().GetLog().Write(Log::Level::Info, text); }
    static void LogWarning(std::string_view text) { Engine::Current().GetLog().Write(Log::Level::Warning, text); }
    static void LogError(std::string_view text) { Engine::Current().GetLog().Write(Log::Level::Error, text); }
};

}  // namespace engine
