#include "player/PlayerTypes.h"

#include "platform/binding/TypeRegistry.h"
#include "player/DustTrail.h"
#include "player/Player.h"

void RegisterPlayerTypes(engine::TypeRegistry& registry) {
    registry.Register<Player>("Player");
    registry.Register<DustTrail>("DustTrail");
}
