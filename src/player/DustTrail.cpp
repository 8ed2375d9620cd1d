/*
 * Registers DestroyMe by name, so an event can remove the whole object.
 */
#include "player/DustTrail.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void DustTrail::Describe(engine::TypeBuilder<DustTrail>& t) { t.Entry("DestroyMe", &DustTrail::DestroyMe); }

void DustTrail::DestroyMe() { engine().Destroy(gameObject()); }
