#include "enemies/EnemiesTypes.h"

#include "enemies/Enemy.h"
#include "enemies/Frog.h"
#include "platform/binding/TypeRegistry.h"

void RegisterEnemiesTypes(engine::TypeRegistry& registry) {
    registry.Register<Enemy>("Enemy");
    registry.Register<Frog>("Frog");
}
