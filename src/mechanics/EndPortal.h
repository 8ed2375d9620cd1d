#pragma once
// The level's exit: picks the scene that follows it, and may fade the music out
// and report an achievement on the way.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/binding/TypeBuilder.h"
#include "platform/core/Behaviour.h"

class EndPortal : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<EndPortal>& t);

    // Build index of the next scene; asked once per portal entry.
    std::int32_t GetSceneIndex();

    std::int32_t sceneToLoad = 0;
    bool shouldAudiomanagerReset = false;
    bool isFinalEndPortal = false;
    // Ends a one-world speed run; no scene changes it.
    std::int32_t finalScene = 40;
    // Absent: nothing is reported. An empty identifier is still reported.
    std::optional<std::string> achievementToUnlock;
};
