/*
 * Start finds the canvas on this object, and DisableCanvas passes its argument on as the canvas's
 * shown state.
 */
#include "menus/NewAbility.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

void NewAbility::Describe(engine::TypeBuilder<NewAbility>& t) { t.Entry("DisableCanvas", &NewAbility::DisableCanvas); }

void NewAbility::Start() { myCanvas = gameObject().GetComponent<engine::Canvas>(); }

void NewAbility::DisableCanvas(bool value) {
    if (auto* canvas = myCanvas.get()) canvas->SetShown(value);
}
