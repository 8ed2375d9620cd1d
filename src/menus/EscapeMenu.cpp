/*
 * Shows the pause panel and switches the global time scale between 0 and 1. Start hides the canvas
 * and finds the animator on its object; OpenMenu and Continue drive that animator's isOpen flag,
 * while RestartLevel and MainMenu hand the scene change to a SceneChanger. Each way out sets the
 * time scale back to 1, since the game would otherwise stay frozen.
 */
#include "menus/EscapeMenu.h"

#include "audio/AudioManager.h"
#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "flow/SceneChanger.h"
#include "menus/StopWatch.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

void EscapeMenu::Describe(engine::TypeBuilder<EscapeMenu>& t) {
    t.Field("escapeMenuCanvas", &EscapeMenu::escapeMenuCanvas);
    t.Entry("OpenMenu", &EscapeMenu::OpenMenu);
    t.Entry("Continue", &EscapeMenu::Continue);
    t.Entry("RestartLevel", &EscapeMenu::RestartLevel);
    t.Entry("MainMenu", &EscapeMenu::MainMenu);
}

void EscapeMenu::Start() {
    if (auto* canvas = escapeMenuCanvas.get()) {
        canvas->SetShown(false);
        myAnimator = canvas->gameObject().GetComponent<engine::Animator>();
    }
    engine::Application::SetQuitOnBackKey(true);
}

void EscapeMenu::OpenMenu() {
    if (auto* canvas = escapeMenuCanvas.get()) canvas->SetShown(true);
    if (auto* animator = myAnimator.get()) animator->SetBool("isOpen", true);
    engine::Time::SetTimeScale(0);
}

void EscapeMenu::Continue() {
    // The canvas is not hidden here: closing is left to the animator, and OpenMenu can show it
    // again at any time.
    if (auto* animator = myAnimator.get()) animator->SetBool("isOpen", false);
    engine::Time::SetTimeScale(1);
}

void EscapeMenu::RestartLevel() {
    // Scaled time first: the scene changer's wait would never end at time scale 0.
    engine::Time::SetTimeScale(1);
    if (auto* changer = engine().FindObjectOfType<SceneChanger>())
        changer->LoadScene(engine::SceneManager::ActiveSceneBuildIndex());
}

void EscapeMenu::MainMenu() {
    // Needed before LoadScene for the same reason as in RestartLevel.
    engine::Time::SetTimeScale(1);
    if (auto* changer = engine().FindObjectOfType<SceneChanger>()) changer->LoadScene(0);
    if (auto* audio = AudioManager::instance.get()) audio->StopAllClips();
    // Any of the three may be absent. The stopwatch's object may have been kept across scene loads
    // by StartTimer, so loading scene 0 would not remove it by itself.
    auto* secondWorldTrigger = engine().FindObjectOfType<BossTriggerSecondWorld>();
    auto* firstWorldTrigger = engine().FindObjectOfType<BossTrigger>();
    auto* stopWatch = engine().FindObjectOfType<StopWatch>();
    if (stopWatch) engine().Destroy(stopWatch->gameObject());
    if (firstWorldTrigger) engine().Destroy(firstWorldTrigger->gameObject());
    if (secondWorldTrigger) engine().Destroy(secondWorldTrigger->gameObject());
}
