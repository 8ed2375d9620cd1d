#pragma once
// The records display: deaths, best time and gems collected, from the progress store.
#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

class HighScore : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<HighScore>& t);

    void Start() override;

    // Deaths and the gem count again (the gem count without "/30"); the best time stays.
    void RefreshData();

    engine::Ref<engine::Text> bestTimeText;
    engine::Ref<engine::Text> deathCountText;
    engine::Ref<engine::Text> gemCountText;
};
