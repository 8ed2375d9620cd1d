#pragma once
// Scene management as game code reads it.
#include "platform/core/Engine.h"

namespace engine {

class SceneManager {
public:
    static int ActiveSceneBuildIndex() { return Engine::Current().ActiveSceneBuildIndex(); }
    // In place of the current scene, after the current frame.
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
};

}  // namespace engine
