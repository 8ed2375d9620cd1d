/*
 * Ties each of the folder's behaviour classes to a string equal to its class name, in the registry
 * the caller passes in; a new behaviour needs its own include and line here.
 */
#include "enemies/EnemiesTypes.h"

#include "enemies/Accid.h"
#include "enemies/AccidSpawner.h"
#include "enemies/Arrow.h"
#include "enemies/Bat.h"
#include "enemies/Bird.h"
#include "enemies/Droplet.h"
#include "enemies/Enemy.h"
#include "enemies/Frog.h"
#include "platform/binding/TypeRegistry.h"

void RegisterEnemiesTypes(engine::TypeRegistry& registry) {
    registry.Register<Enemy>("Enemy");
    registry.Register<Frog>("Frog");
    registry.Register<Bat>("Bat");
    registry.Register<Bird>("Bird");
    registry.Register<Arrow>("Arrow");
    registry.Register<Droplet>("Droplet");
    registry.Register<Accid>("Accid");
    registry.Register<AccidSpawner>("AccidSpawner");
}
