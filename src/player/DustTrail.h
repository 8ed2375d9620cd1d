#pragma once
// The dust puff left at a jump or a landing; its animation's event removes it.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"

class DustTrail : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<DustTrail>& t);

    void DestroyMe();
};
