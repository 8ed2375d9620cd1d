#pragma once
// The new-ability notice: a panel that its own button shows or hides.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Canvas;
}  // namespace engine

class NewAbility : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<NewAbility>& t);

    void Start() override;

    // Shows the notice when value is true, hides it when false.
    void DisableCanvas(bool value);

private:
    engine::Ref<engine::Canvas> myCanvas;
};
