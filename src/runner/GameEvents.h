#pragma once
// Tells what the game did, in words, from state the game already keeps: changes of the
// progress store, achievements as they are reported, and sound services dropped at a
// scene load because an earlier one serves on. Looked at once per frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace engine {
class Engine;
}

class GameEvents {
public:
    using Say = std::function<void(const std::string&)>;

    explicit GameEvents(engine::Engine& engine);

    // Says each change since the last look; sceneLoaded: a scene load happened in between.
    void Look(bool sceneLoaded, const Say& say);

private:
    void LookAtProgress(const Say& say);
    void LookAtAchievements(const Say& say);
    void LookAtSoundServices(const Say& say);

    engine::Engine& engine_;
    std::size_t levels_ = 0;
    std::size_t gems_ = 0;
    std::int32_t deaths_ = 0;
    std::int32_t language_ = -1;
    std::size_t reports_ = 0;
    std::set<int> scenesWithDroppedService_;
};
