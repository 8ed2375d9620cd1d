#include "menus/MenusTypes.h"

#include "menus/SpeedrunMode.h"
#include "menus/StopWatch.h"
#include "platform/binding/TypeRegistry.h"

void RegisterMenusTypes(engine::TypeRegistry& registry) {
    registry.Register<SpeedrunMode>("SpeedrunMode");
    registry.Register<StopWatch>("StopWatch");
}
