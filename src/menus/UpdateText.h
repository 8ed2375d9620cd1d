#pragma once
// Selects the language when its scene starts (the stored choice, or the device
// language while none was made) and lets the language buttons choose, store and
// save another. Ids are indices into the locale list: English 0, Hungarian 1.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

class UpdateText : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<UpdateText>& t);

    void Start() override;

    // An id outside the locale list selects nothing and is neither stored nor saved.
    void ChangeLanguage(int localeid);

    // The id that the start sequence selected.
    std::int32_t localeId = 0;

private:
    engine::Sequence InitializeLanguage();
    static int DeviceLanguageId();
};
