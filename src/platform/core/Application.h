#pragma once
// Application services as game code reads them.
#include <string>

#include "platform/core/Engine.h"

namespace engine {

class Application {
public:
    static const std::string& PersistentDataPath() { return Engine::Current().PersistentDataPath(); }
    static const std::string& SystemLanguage() { return Engine::Current().SystemLanguage(); }
    static void SetTargetFrameRate(int rate) { Engine::Current().SetTargetFrameRate(rate); }
    static int TargetFrameRate() { return Engine::Current().TargetFrameRate(); }
    static void Quit() { Engine::Current().RequestQuit(); }
    // Whether the platform's back key leaves the application.
    static void SetQuitOnBackKey(bool value) { Engine::Current().SetBackKeyLeavesApp(value); }
    static bool QuitsOnBackKey() { return Engine::Current().BackKeyLeavesApp(); }
};

}  // namespace engine
