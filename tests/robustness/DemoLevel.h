#pragma once
// The bundled demo level, loaded straight from content/scenes, with its player alive.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/EngineFixture.h"
#include "platform/core/Engine.h"
#include "player/Player.h"
#include "progress/LevelSystem.h"
#include "runner/GameTypes.h"

namespace robustness {

class DemoLevel : public testing_support::EngineFixture {
protected:
    static constexpr int kLevel = 4;
    // The inside of the level's walls, floor and ceiling.
    static constexpr float kLeft = -11, kRight = 51, kBottom = 0, kTop = 15.5f;

    void SetUp() override {
        LevelSystem::deaths = 0;
        std::string error;
        ASSERT_TRUE(LoadContent(engine(), PLATFORMER_CONTENT_DIR "/scenes", error)) << error;
    }
    // Loads the level afresh and steps until its player's appearing animation made it alive.
    void EnterLevel(int level = kLevel) {
        engine().LoadSceneNow(level);
        auto ready = [this] { return player() && player()->HasStarted() && player()->IsAlive(); };
        for (int frame = 0; frame < 120 && !ready(); ++frame) Frames(1);
        ASSERT_TRUE(ready()) << "the appearing animation never made the player alive";
        engine().GetLog().Clear();
    }
    void TearDown() override { LevelSystem::deaths = 0; }

    Player* player() { return engine().FindObjectOfType<Player>(); }
    // An entry point of the player, called as its buttons and animation events call it.
    void Call(const char* entry, const engine::Argument& argument = {}) {
        engine().QueueInput([this, entry, argument] {
            if (Player* p = player()) engine().System<engine::TypeRegistry>().Invoke(*p, entry, argument);
        });
    }
    bool Inside(engine::Vec3 p) const { return p.x > kLeft && p.x < kRight && p.y > kBottom && p.y < kTop; }
};

}  // namespace robustness
