/*
 * Plays a bundled input script through the runner for a fixed number of frames, then checks either
 * the log it wrote or the live scene at the frame where it stopped. One test plays 1860 frames and
 * follows the whole level through the log; the others stop the same script at 450, 720, 1194 or
 * 1500 frames and inspect objects by name. The frame counts are tied to the script's timing, so a
 * change to the script or the level can move the moment a test looks at. The fixture keeps the run
 * alive while a test uses the pointers and references taken from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/Accid.h"
#include "enemies/Arrow.h"
#include "enemies/Bat.h"
#include "enemies/Bird.h"
#include "enemies/Droplet.h"
#include "fixtures/BundledScript.h"
#include "mechanics/Door.h"
#include "mechanics/DoorButton.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Tilemap.h"
#include "player/Player.h"
#include "progress/LevelSystem.h"
#include "progress/SaveSystem.h"
#include "runner/Runner.h"

namespace {

using testing_support::ResetProgress;

// The bundled script, played as the runner's command line plays it, up to a frame.
class MechanicsLevelRun : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the run still exists while the progress
    // is cleared for the next test.
    void TearDown() override { ResetProgress(); }

    // The returned pointer is borrowed from run_. A second call in one test would destroy the
    // first run, leave its pointers dangling and append its log to the first one.
    Runner* Play(long frames) {
        run_ = testing_support::PlayBundledScript("mechanics.txt", frames);
        status = run_->status;
        out << run_->Log();
        return run_->runner.get();
    }
    // Throws on a missing name, so a renamed object fails the test with that name in the message
    // instead of a null dereference. The reference is good only while the run's scene is loaded.
    static engine::GameObject& Find(Runner& r, const char* name) {
        engine::GameObject* o = r.GetEngine().FindObjectByName(name);
        if (!o) throw std::runtime_error(std::string("no ") + name);
        return *o;
    }

    // A copy of the log taken once, after the last frame; what is logged later does not show up
    // here.
    std::ostringstream out;
    // Stays -1 until Play has run, so a test that forgot to play cannot pass the check for 0.
    int status = -1;

private:
    std::unique_ptr<testing_support::ScriptRun> run_;
};

TEST_F(MechanicsLevelRun, TheScriptRidesThePlatformAcrossTheGapAndLeavesThroughTheExit) {
    Play(1860);  // the save is read back through its engine
    EXPECT_EQ(status, 0) << "every expect line held\n" << out.str();
    const std::string log = out.str();
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("no active object"), std::string::npos) << log;
    EXPECT_EQ(log.find("cannot be found"), std::string::npos) << "the level's own sound service serves it\n" << log;
    // The first load of scene 6 is the starting point of the searches below, so matching lines
    // from before the level do not count.
    const auto level = log.find("runner: scene 6 loaded");
    ASSERT_NE(level, std::string::npos) << log;
    const std::string reveal = "info: Bounce block revealed";
    const auto revealed = log.find(reveal, level);
    ASSERT_NE(revealed, std::string::npos) << log;
    // The search resumes just past the first match, so npos here means the line occurs exactly
    // once after the level was loaded.
    EXPECT_EQ(log.find(reveal, revealed + reveal.size()), std::string::npos) << "a crank presses once";
    EXPECT_NE(log.find("runner: scene 7 loaded", level), std::string::npos) << "it left through the exit\n" << log;
    // Starting at level + 1 skips the match at level itself, which would otherwise be found again.
    EXPECT_EQ(log.find("runner: scene 6 loaded", level + 1), std::string::npos) << "no death reloaded it\n" << log;
    const std::string saved = "info: Save file saved to the drive";
    const auto exitSave = log.find(saved, level);
    ASSERT_NE(exitSave, std::string::npos) << log;
    EXPECT_EQ(log.find(saved, exitSave + saved.size()), std::string::npos) << "a death saves as well\n" << log;
    EXPECT_NE(log.find("runner: level 6 completed", level), std::string::npos) << log;
    EXPECT_NE(log.find("runner: gem of level 6 collected", level), std::string::npos) << log;
    EXPECT_EQ(log.find("death counted"), std::string::npos) << log;

    // What the save file holds, read back through the game's own loader.
    ResetProgress();
    auto save = SaveSystem::LoadGame();
    ASSERT_TRUE(save);
    // Comparing whole lists also catches a duplicate: a level entered twice would read {6, 6}.
    EXPECT_EQ(save->levelData, std::vector<int>{6});
    EXPECT_EQ(save->gemData, std::vector<int>{6});
    EXPECT_EQ(save->deathData, 0);
}

TEST_F(MechanicsLevelRun, OnTheWayTheCrankOpensTheDoorAndThePlateStopsTheSpikes) {
    auto runner = Play(450);  // waiting at the gap for the platform
    // Fatal, because in another scene the lookups below would throw and hide the real cause.
    ASSERT_EQ(runner->GetEngine().ActiveSceneBuildIndex(), 6) << out.str();
    auto& crank = *Find(*runner, "Crank").GetComponent<DoorButton>();
    EXPECT_TRUE(crank.isPressed) << "a crank stays pressed";
    auto& plate = *Find(*runner, "PressurePlate").GetComponent<DoorButton>();
    EXPECT_FALSE(plate.isPressed) << "the plate lets go once the player has left it";
    // The plate has already been released here, so the disabled animator shows that the spikes
    // stay stopped after the player steps off.
    EXPECT_FALSE(Find(*runner, "Spikes").GetComponent<engine::Animator>()->IsEnabled());
    engine::GameObject& door = Find(*runner, "CrankDoor");
    EXPECT_TRUE(door.GetComponent<Door>()->IsOpen());
    // An exact comparison without tolerance: the door has to end on the marker itself, not just
    // near it. Only x and y count, so the marker may lie at another depth.
    EXPECT_EQ(door.Position().xy(), Find(*runner, "DoorOpenPoint").Position().xy());
    engine::GameObject& player = Find(*runner, "Player");
    EXPECT_GT(player.Position().x, 20.0f);
    EXPECT_LT(player.Position().x, 23.0f) << "at the near edge of the gap";
    EXPECT_EQ(Find(*runner, "HiddenSpring").GetComponent<engine::Animator>()->CurrentState(), "Rest")
        << "revealed, then back at rest";
}

TEST_F(MechanicsLevelRun, TheRevealedSpringThrowsThePlayerOverTheHighWall) {
    auto runner = Play(720);  // in the air, the wall just behind
    ASSERT_EQ(runner->GetEngine().ActiveSceneBuildIndex(), 6) << out.str();
    const std::string log = out.str();
    const auto boing = log.find("audio: started BoingClip");
    ASSERT_NE(boing, std::string::npos) << log;
    // Log positions serve as time order. Had the reveal never been logged, find would give npos,
    // the largest possible value, and this check would fail too.
    EXPECT_GT(boing, log.find("info: Bounce block revealed")) << "revealed by the crank on the way";
    engine::GameObject& wall = Find(*runner, "HighWall");
    const engine::Vec3 at = Find(*runner, "Player").Position();
    EXPECT_GT(at.x, wall.Position().x) << "it ran on over the wall";
    // The player's centre is 0.5 above its lower edge and the wall's top is 3 above its centre.
    // For a wall centred at y 3, the player's centre must be above 3 + 3 + 0.5 = 6.5.
    EXPECT_GT(at.y - 0.5f, wall.Position().y + 3) << "above the wall's top";
}

TEST_F(MechanicsLevelRun, TheGatesPlateHoldsItOpenWhileTheArrowsStopAtTheirCatchAndTheJetParks) {
    auto runner = Play(1194);  // standing on the gate's plate, about to run on
    engine::Engine& e = runner->GetEngine();
    ASSERT_EQ(e.ActiveSceneBuildIndex(), 6) << out.str();
    EXPECT_TRUE(Find(*runner, "Bird").GetComponent<Bird>()->IsFlying()) << "the player ran into it";

    // Every arrow shot so far flies, or lies stopped, between its wall and the catch
    // before it: none gets back to the start of the level.
    const float stop = Find(*runner, "ArrowStop").Position().x;
    const float wall = Find(*runner, "ArrowWall").Position().x;
    int arrows = 0;
    // The limits are uneven on purpose of the range: an arrow may still be at the wall's own x,
    // but it must not have reached the x of the catch.
    e.ForEachObjectOfType<Arrow>([&](Arrow& arrow) {
        ++arrows;
        const float x = arrow.gameObject().Position().x;
        EXPECT_GT(x, stop);
        EXPECT_LE(x, wall);
    });
    // Without this count the test would pass with no arrows at all, since the checks in the loop
    // would never run.
    EXPECT_GE(arrows, 1) << "the wall shoots on";
    e.ForEachObjectOfType<Droplet>([&](Droplet& drop) { EXPECT_GT(drop.gameObject().Position().y, -0.5f); });

    auto& plate = *Find(*runner, "GatePlate").GetComponent<DoorButton>();
    EXPECT_TRUE(plate.isPressed);
    engine::GameObject& gate = Find(*runner, "Gate");
    EXPECT_TRUE(gate.GetComponent<Door>()->IsOpen());
    EXPECT_EQ(gate.Position().xy(), Find(*runner, "GateOpenPoint").Position().xy());
    engine::GameObject& jet = Find(*runner, "WaterJet");
    EXPECT_EQ(jet.Position().xy(), jet.GetComponent<Accid>()->StartingPosition()) << "fallen back into its pool";
    engine::GameObject& player = Find(*runner, "Player");
    // Standing between the arrow wall and the gate means the gate is held open ahead of the
    // player, not left open behind it.
    EXPECT_LT(player.Position().x, gate.Position().x);
    EXPECT_GT(player.Position().x, wall);
}

TEST_F(MechanicsLevelRun, BothBatsChaseThePlayerWhoOutrunsThemThroughTheShutGate) {
    auto runner = Play(1500);  // past the bats, in the secret area
    engine::Engine& e = runner->GetEngine();
    ASSERT_EQ(e.ActiveSceneBuildIndex(), 6) << out.str();
    const Player* player = e.FindObjectOfType<Player>();
    // Covers both a missing player and a dead one before the pointer is used below.
    ASSERT_TRUE(player && player->IsAlive());
    const engine::Vec3 at = player->gameObject().Position();
    int bats = 0;
    e.ForEachObjectOfType<Bat>([&](Bat& bat) {
        ++bats;
        EXPECT_TRUE(bat.IsAttacking()) << "the dash under it woke it";
        const engine::Vec3 batAt = bat.gameObject().Position();
        EXPECT_NE(batAt.xy(), bat.startPosition) << "it left home";
        EXPECT_LT(batAt.x, at.x - 1) << "the player keeps ahead";
    });
    // Also guards the loop above, whose checks would be skipped if no bat were found.
    EXPECT_EQ(bats, 2);
    engine::GameObject& secret = Find(*runner, "SecretArea");
    EXPECT_GT(at.x, secret.Position().x - 3);
    EXPECT_EQ(secret.GetComponent<engine::Tilemap>()->color, (engine::Color{1, 1, 1, 0.2f})) << "seen through";

    EXPECT_FALSE(Find(*runner, "GatePlate").GetComponent<DoorButton>()->isPressed);
    engine::GameObject& gate = Find(*runner, "Gate");
    EXPECT_FALSE(gate.GetComponent<Door>()->IsOpen());
    EXPECT_EQ(gate.Position().y, 1.5f) << "shut behind the player";
}

}  // namespace
