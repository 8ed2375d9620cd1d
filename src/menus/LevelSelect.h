#pragma once
// A selection screen of two canvases side by side: the one in view sits on this
// object, the other waits one and a half widths to its side; the arrows glide
// them over at 4000 units per second of scaled time.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

class LevelSelect : public engine::Behaviour {
public:
    static constexpr float SWIPE_SPEED = 4000.0f;
    static constexpr float SIDE_OFFSET = 1.5f;

    static void Describe(engine::TypeBuilder<LevelSelect>& t);

    void Start() override;
    void Update() override;

    // Bound to the arrows: 1 or 2 shows that screen; any other value changes nothing.
    void ChangeToScreen(int screen);

    engine::Ref<engine::Button> leftArrow;
    engine::Ref<engine::Button> rightArrow;
    engine::Ref<engine::Canvas> canvas1;
    engine::Ref<engine::Canvas> canvas2;
    std::int32_t shownScreen = 1;
    float canvas1Width = 0;
    float canvas2Width = 0;

private:
    void SwipeCanvas(int screen);
};
