#pragma once
// A panel of widgets, shown or hidden as a whole. Widgets under a hidden canvas
// cannot be pressed. Its rectangle is the panel's size in scene units.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas final : public Component {
public:
    struct Rect {
        float width = 0;
        float height = 0;
    };

    bool IsShown() const { return IsEnabled(); }
    void SetShown(bool shown) { SetEnabled(shown); }

    const Rect& GetRect() const { return rect_; }
    Vec2 RectSize() const { return {rect_.width, rect_.height}; }
    // [width, height]; negative sizes read as 0.
    void SetRectSize(Vec2 size) { rect_ = {size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y}; }

private:
    Rect rect_;
};

// Whether a canvas on the object or one of its parents is hidden.
bool IsUnderHiddenCanvas(const GameObject& object);

}  // namespace engine
