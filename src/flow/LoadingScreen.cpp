#include "flow/LoadingScreen.h"

#include "platform/core/SceneManager.h"
#include "progress/LevelSystem.h"

namespace {

// The first scene after start-up, and the root of back navigation.
constexpr int FIRST_SCENE = 1;

}  // namespace

void LoadingScreen::Start() { StartSequence(StartUp()); }

engine::Sequence LoadingScreen::StartUp() {
    co_await engine::WaitForSeconds(static_cast<float>(loadingSeconds));
    engine::SceneManager::LoadScene(FIRST_SCENE);
    // The load takes effect after this frame, so scene 1 finds the progress in memory.
    LevelSystem::SetDataLocally();
}

void LoadingScreen::Describe(engine::TypeBuilder<LoadingScreen>& t) {
    t.Field("loadingSeconds", &LoadingScreen::loadingSeconds);
}
