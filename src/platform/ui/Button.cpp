/*
 * Gates a button's clicks and presses behind one usability check, then runs the matching callbacks
 * in list order. The pressed flag links Press to Release.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace engine {
namespace {

void RunAll(const std::vector<Callback>& callbacks, const Argument& value) {
    for (std::size_t i = 0; i < callbacks.size(); ++i) callbacks[i].Invoke(value);
}

}  // namespace

bool Button::IsUsable() const {
    if (!interactable || !IsEnabled() || !gameObject().ActiveInHierarchy()) return false;
    // A button with no Image on its object passes this test.
    if (const auto* image = gameObject().GetComponent<Image>(); image && !image->ReceivesTouches()) return false;
    return !IsUnderHiddenCanvas(gameObject());
}

bool Button::Click() {
    if (!IsUsable()) return false;
    RunAll(onClick, {});
    return true;
}

bool Button::Press() {
    if (!IsUsable()) return false;
    pressed_ = true;
    RunAll(onPress, true);
    return true;
}

bool Button::Release() {
    // A held button is let go even if it became unusable meanwhile, so nothing stays held.
    if (!pressed_ && !IsUsable()) return false;
    // Cleared before the callbacks run, so one that asks IsPressed gets false.
    pressed_ = false;
    RunAll(onRelease, false);
    return true;
}

}  // namespace engine
