/*
 * Pairs each flow behaviour's class with the string name it is registered under.
 */
#include "flow/FlowTypes.h"

#include "flow/LoadingScreen.h"
#include "flow/SceneChanger.h"
#include "platform/binding/TypeRegistry.h"

void RegisterFlowTypes(engine::TypeRegistry& registry) {
    registry.Register<LoadingScreen>("LoadingScreen");
    registry.Register<SceneChanger>("SceneChanger");
}
