#include "mechanics/MechanicsTypes.h"

#include "mechanics/BounceBlock.h"
#include "mechanics/Box.h"
#include "mechanics/CrankColumn.h"
#include "mechanics/Door.h"
#include "mechanics/DoorButton.h"
#include "mechanics/EndPortal.h"
#include "mechanics/Gem.h"
#include "platform/binding/TypeRegistry.h"

void RegisterMechanicsTypes(engine::TypeRegistry& registry) {
    registry.Register<BounceBlock>("BounceBlock");
    registry.Register<Box>("Box");
    registry.Register<CrankColumn>("CrankColumn");
    registry.Register<Door>("Door");
    registry.Register<DoorButton>("DoorButton");
    registry.Register<EndPortal>("EndPortal");
    registry.Register<Gem>("Gem");
}
