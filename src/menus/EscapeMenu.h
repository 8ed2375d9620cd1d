#pragma once
// A level's pause menu: opening it stops scaled time; from it the player
// continues, restarts the level, or leaves for the main menu through scene 0,
// which ends what would outlive the level (the music, the speed run, the world-1
// and world-2 boss triggers).
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

class EscapeMenu : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EscapeMenu>& t);

    void Start() override;

    void OpenMenu();
    void Continue();
    void RestartLevel();
    void MainMenu();

    engine::Ref<engine::Canvas> escapeMenuCanvas;

private:
    // The panel's animation, on the canvas's object; it runs on real time.
    engine::Ref<engine::Animator> myAnimator;
};
