/*
 * Slides two canvases so that one sits on this object and the other waits beside it. Start
 * measures and places them, ChangeToScreen only stores the wanted screen, and Update moves both
 * toward the places that follow from it. The targets are worked out anew each frame, so a change
 * of screen in mid-glide just turns the canvases around.
 */
#include "menus/LevelSelect.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace {

// Moves the canvas's object toward target in the plane by at most step, landing on it
// when closer; its z goes to 0. A canvas at rest is not written, so nothing that
// watches transforms sees a move.
void MoveToward(engine::Canvas& canvas, float targetX, float targetY, float step) {
    engine::GameObject& object = canvas.gameObject();
    const engine::Vec3 from = object.Position();
    const float dx = targetX - from.x;
    const float dy = targetY - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    engine::Vec3 to{targetX, targetY, 0};
    if (distance > step) {
        // From (0, 0) to (300, 400) the distance is 500; a step of 100 gives k = 0.2 and the point
        // (60, 80). A step of 0, as when scaled time stands still, gives k = 0 and no move in the
        // plane.
        const float k = step > 0 ? step / distance : 0;
        to = {from.x + dx * k, from.y + dy * k, 0};
    }
    if (to.x != from.x || to.y != from.y || from.z != 0) object.SetPosition(to);
}

}  // namespace

void LevelSelect::Describe(engine::TypeBuilder<LevelSelect>& t) {
    t.Field("leftArrow", &LevelSelect::leftArrow);
    t.Field("rightArrow", &LevelSelect::rightArrow);
    t.Field("canvas1", &LevelSelect::canvas1);
    t.Field("canvas2", &LevelSelect::canvas2);
    t.Field("shownScreen", &LevelSelect::shownScreen);
    t.Field("canvas1Width", &LevelSelect::canvas1Width);
    t.Field("canvas2Width", &LevelSelect::canvas2Width);
    t.Entry("ChangeToScreen", &LevelSelect::ChangeToScreen);
}

void LevelSelect::Start() {
    engine::Canvas* first = canvas1.get();
    engine::Canvas* second = canvas2.get();
    // Without a canvas the width keeps the value the field already holds.
    if (first) canvas1Width = first->GetRect().width;
    if (second) canvas2Width = second->GetRect().width;
    const engine::Vec3 anchor = gameObject().Position();
    if (first) first->gameObject().SetPosition(anchor);
    if (second) second->gameObject().SetPosition({anchor.x + SIDE_OFFSET * canvas1Width, anchor.y, 0});
}

void LevelSelect::Update() {
    const bool onFirst = shownScreen == 1;
    // On screen 1 only the right arrow can be pressed, otherwise only the left one.
    if (auto* left = leftArrow.get()) left->interactable = !onFirst;
    if (auto* right = rightArrow.get()) right->interactable = onFirst;
    SwipeCanvas(shownScreen);
}

void LevelSelect::ChangeToScreen(int screen) {
    if (screen == 1 || screen == 2) shownScreen = screen;
    if (auto* audio = AudioManager::instance.get()) audio->PlayClip("Menu", false);
}

void LevelSelect::SwipeCanvas(int screen) {
    // shownScreen is also a bound field, so it can hold a number that ChangeToScreen would refuse;
    // the canvases then stay put.
    if (screen != 1 && screen != 2) return;
    const engine::Vec3 anchor = gameObject().Position();
    const float step = SWIPE_SPEED * engine::Time::DeltaTime();
    // With the anchor at x = 0 and both widths 800, screen 1 gives the targets 0 and 1200, screen
    // 2 gives -1200 and 0.
    const float firstX = screen == 1 ? anchor.x : anchor.x - SIDE_OFFSET * canvas1Width;
    const float secondX = screen == 1 ? anchor.x + SIDE_OFFSET * canvas2Width : anchor.x;
    if (auto* first = canvas1.get()) MoveToward(*first, firstX, anchor.y, step);
    if (auto* second = canvas2.get()) MoveToward(*second, secondX, anchor.y, step);
}
