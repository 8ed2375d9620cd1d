#pragma once
// A level's button on the level selection: interactable only while the level is
// open, with a check mark once the level is completed and a gem once its gem is
// collected. Openness only grows during the button's life.
#include <cstdint>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
}  // namespace engine

class LevelButton : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<LevelButton>& t);

    void Start() override;

    // Re-reads the marks from the progress store and shows them.
    void RefreshData();

    std::int32_t levelIndex = 0;
    engine::Ref<engine::Image> gem;
    engine::Ref<engine::Image> checkMark;
    bool isLevelCompleted = false;
    bool isLevelAccessible = false;
    bool isGemCollected = false;
};
