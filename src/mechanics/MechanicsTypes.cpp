#include "mechanics/MechanicsTypes.h"

#include "mechanics/BounceBlock.h"
#include "mechanics/EndPortal.h"
#include "mechanics/Gem.h"
#include "platform/binding/TypeRegistry.h"

void RegisterMechanicsTypes(engine::TypeRegistry& registry) {
    registry.Register<BounceBlock>("BounceBlock");
    registry.Register<EndPortal>("EndPortal");
    registry.Register<Gem>("Gem");
}
