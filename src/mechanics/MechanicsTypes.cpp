/*
 * Lists the level-mechanics behaviours for the type registry, one call per class. The registry is
 * passed in by the caller, and nothing is kept here.
 */
#include "mechanics/MechanicsTypes.h"

#include "mechanics/BounceBlock.h"
#include "mechanics/Box.h"
#include "mechanics/CrankColumn.h"
#include "mechanics/DisappearingPlatform.h"
#include "mechanics/Door.h"
#include "mechanics/DoorButton.h"
#include "mechanics/EndPortal.h"
#include "mechanics/Gem.h"
#include "mechanics/ObjectSpawner.h"
#include "mechanics/ScrollingBackground.h"
#include "mechanics/SecretArea.h"
#include "mechanics/ShadowHelper.h"
#include "mechanics/Spikes.h"
#include "platform/binding/TypeRegistry.h"

// The template argument picks the class and the string is its registered name. The two are
// independent, so renaming a class leaves its registered name as it was until the string is
// changed too. A new behaviour needs both its include and a line here.
void RegisterMechanicsTypes(engine::TypeRegistry& registry) {
    registry.Register<BounceBlock>("BounceBlock");
    registry.Register<Box>("Box");
    registry.Register<CrankColumn>("CrankColumn");
    registry.Register<DisappearingPlatform>("DisappearingPlatform");
    registry.Register<Door>("Door");
    registry.Register<DoorButton>("DoorButton");
    registry.Register<EndPortal>("EndPortal");
    registry.Register<Gem>("Gem");
    registry.Register<ObjectSpawner>("ObjectSpawner");
    registry.Register<ScrollingBackground>("ScrollingBackground");
    registry.Register<SecretArea>("SecretArea");
    registry.Register<ShadowHelper>("ShadowHelper");
    registry.Register<Spikes>("Spikes");
}
