/*
 * Climbs from the object through its parents, so one hidden canvas anywhere above counts even when
 * a nearer one is shown.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/TypeId.h"

namespace engine {

bool IsUnderHiddenCanvas(const GameObject& object) {
    const int canvasType = TypeIdOf<Canvas>();
    for (const GameObject* o = &object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->TypeIndex() == canvasType && !static_cast<const Canvas&>(*c).IsShown()) return true;
    return false;
}

}  // namespace engine
