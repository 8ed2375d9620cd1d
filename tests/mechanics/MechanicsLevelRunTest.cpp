#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/BundledScript.h"
#include "mechanics/Door.h"
#include "mechanics/DoorButton.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

using testing_support::ResetProgress;

// The bundled script, played as the runner's command line plays it, up to a frame.
class MechanicsLevelRun : public ::testing::Test {
protected:
    void TearDown() override { ResetProgress(); }

    Runner* Play(long frames) {
        run_ = testing_support::PlayBundledScript("mechanics.txt", frames);
        status = run_->status;
        out << run_->Log();
        return run_->runner.get();
    }
    static engine::GameObject& Find(Runner& r, const char* name) {
        engine::GameObject* o = r.GetEngine().FindObjectByName(name);
        if (!o) throw std::runtime_error(std::string("no ") + name);
        return *o;
    }

    std::ostringstream out;
    int status = -1;

private:
    std::unique_ptr<testing_support::ScriptRun> run_;
};

TEST_F(MechanicsLevelRun, TheScriptRidesThePlatformAcrossTheGapAndLeavesThroughTheExit) {
    Play(1335);  // the save is read back through its engine
    EXPECT_EQ(status, 0) << "every expect line held\n" << out.str();
    const std::string log = out.str();
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("no active object"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be found"), std::string::npos) << "the level's own sound service serves it\n" << log;
    const auto level = log.find("runner: scene 6 loaded");
    ASSERT_NE(level, std::string::npos) << log;
    const std::string reveal = "info: Bounce block revealed";
    const auto revealed = log.find(reveal, level);
    ASSERT_NE(revealed, std::string::npos) << log;
    EXPECT_EQ(log.find(reveal, revealed + reveal.size()), std::string::npos) << "a crank presses once";
    EXPECT_NE(log.find("runner: scene 7 loaded", level), std::string::npos) << "it left through the exit\n" << log;
    EXPECT_EQ(log.find("runner: scene 6 loaded", level + 1), std::string::npos) << "no death reloaded it\n" << log;

    // What the save file holds, read back through the game's own loader.
    ResetProgress();
    auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelData, std::vector<int>{6});
    EXPECT_EQ(saved->gemData, std::vector<int>{6});
    EXPECT_EQ(saved->deathData, 0);
}

TEST_F(MechanicsLevelRun, OnTheWayTheCrankOpensTheDoorAndThePlateStopsTheSpikes) {
    auto runner = Play(450);  // waiting at the gap for the platform
    ASSERT_EQ(runner->GetEngine().ActiveSceneBuildIndex(), 6) << out.str();
    auto& crank = *Find(*runner, "Crank").GetComponent<DoorButton>();
    EXPECT_TRUE(crank.isPressed) << "a crank stays pressed";
    auto& plate = *Find(*runner, "PressurePlate").GetComponent<DoorButton>();
    EXPECT_FALSE(plate.isPressed) << "the plate lets go once the player has left it";
    EXPECT_FALSE(Find(*runner, "Spikes").GetComponent<engine::Animator>()->IsEnabled());
    engine::GameObject& door = Find(*runner, "CrankDoor");
    EXPECT_TRUE(door.GetComponent<Door>()->IsOpen());
    EXPECT_EQ(door.Position().xy(), Find(*runner, "DoorOpenPoint").Position().xy());
    engine::GameObject& player = Find(*runner, "Player");
    EXPECT_GT(player.Position().x, 20.0f);
    EXPECT_LT(player.Position().x, 23.0f) << "at the near edge of the gap";
    EXPECT_EQ(Find(*runner, "HiddenSpring").GetComponent<engine::Animator>()->CurrentState(), "Rest")
        << "revealed, then back at rest";
}

}  // namespace
