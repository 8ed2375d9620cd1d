/*
 * Runs the player into an end portal and checks what the exit leaves behind: a frozen character,
 * the recorded level and gem, one save, the next scene and the removal of boss triggers. Tests
 * fill config first, because the loading helpers build the level from it, and extras adds the
 * portals and triggers. Contact with the portal freezes and saves, while the scene change comes
 * later, from a separate call to EnterPortal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "bosses/BossTrigger.h"
#include "bosses/BossTriggerSecondWorld.h"
#include "bosses/BossTriggerWorldThree.h"
#include "mechanics/EndPortal.h"
#include "progress/SaveSystem.h"

using namespace engine;
using player_testing::LevelFixture;

namespace {

constexpr std::int32_t kLevel = LevelFixture::kLevel;

class PlayerExit : public LevelFixture {
protected:
    static constexpr int kNextScene = 7;
    static constexpr int kOtherScene = 8;

    void SetUp() override {
        LevelFixture::SetUp();
        for (int scene : {kNextScene, kOtherScene})
            engine().RegisterScene(scene, [](Engine& e) { e.CreateObject("Marker"); });
    }

    static GameObject& Portal(Engine& e, Vec2 at, int next) {
        GameObject& go = Block(e, "Portal", "EndPortal", at, {1, 2}, true);
        go.AddComponent<EndPortal>().sceneToLoad = next;
        return go;
    }

    // Walks right into the portal at x 2.5; true once the exit has frozen the player.
    bool WalkIntoPortal() {
        player().MoveRight(true);
        // The disabled body collider is the signal for the freeze, so a portal that is never
        // touched shows up as false after 120 frames.
        return FramesUntil([&] { return !bodyCollider().IsEnabled(); }, 120);
    }
};

// The levels and gems lists hold what must be recorded after the exit, in memory and in the save
// alike. The gem list gains the level only when the gem was picked up.
struct ExitCase {
    const char* name;
    bool gem;
    bool alreadyCompleted;
    bool alive;
    std::vector<std::int32_t> levels, gems;
};

class PlayerExitRecords : public PlayerExit, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PlayerExitRecords, FreezesOnThePortalRecordsTheLevelAndSavesOnce) {
    const ExitCase& c = GetParam();
    // With the level already in the list, the expected result is still one entry, so completing it
    // again must not add a duplicate.
    if (c.alreadyCompleted) LevelSystem::levels = {kLevel};
    // A character that is not alive cannot walk, so its portal is placed at x 0.2, overlapping the
    // start position, instead of at 2.5.
    const Vec2 portalAt = c.alive ? Vec2{2.5f, 1.5f} : Vec2{0.2f, 1.5f};
    config.extras = [portalAt, gem = c.gem](Engine& e) {
        Portal(e, portalAt, kNextScene);
        if (gem) e.FindObjectOfType<Player>()->PickedUpGem();
    };
    if (c.alive) {
        LoadLevelStanding();
        ASSERT_TRUE(WalkIntoPortal());
    } else {
        LoadLevel();
        ASSERT_TRUE(FramesUntil([&] { return !bodyCollider().IsEnabled(); }, 10)) << "the exit needs no Alive";
    }

    EXPECT_FALSE(player().IsAlive());
    // The exit moves the character onto the portal's own position, so the check needs no
    // tolerance.
    EXPECT_EQ(position(), (Vec3{portalAt.x, portalAt.y, 0}));
    EXPECT_EQ(body().Velocity(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(body().GravityScale(), 0);
    EXPECT_TRUE(Triggered(animation(), "isEnteringPortal"));
    EXPECT_EQ(LevelSystem::levels, c.levels);
    EXPECT_EQ(LevelSystem::gems, c.gems);
    EXPECT_EQ(Saves(), 1u);
    auto saved = SaveSystem::LoadGame();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->levelData, c.levels);
    EXPECT_EQ(saved->gemData, c.gems);

    Frames(30);
    EXPECT_EQ(position(), (Vec3{portalAt.x, portalAt.y, 0})) << "stays frozen while the animation plays";
    EXPECT_EQ(Saves(), 1u) << "the portal is entered once";
    EXPECT_FALSE(Triggered(animation(), "isDead"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerExitRecords,
                         ::testing::Values(ExitCase{"WithGem", true, false, true, {kLevel}, {kLevel}},
                                           ExitCase{"WithoutGem", false, false, true, {kLevel}, {}},
                                           ExitCase{"AlreadyCompleted", false, true, true, {kLevel}, {}},
                                           ExitCase{"BeforeAlive", true, false, false, {kLevel}, {kLevel}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerExit, EnteringThePortalLoadsTheSceneOfTheFirstPortalFound) {
    config.extras = [](Engine& e) {
        // The far portal is created first and is never touched. Its scene 7 must win over scene 8
        // of the portal at x 2.5.
        Portal(e, {30, 1.5f}, kNextScene);
        Portal(e, {2.5f, 1.5f}, kOtherScene);
    };
    LoadLevelStanding();
    ASSERT_TRUE(WalkIntoPortal());
    // The Ref turns false once its object is destroyed, which makes it usable after the character
    // is gone.
    Ref<Player> character(player());
    player().EnterPortal();
    Frames(1);
    EXPECT_FALSE(character) << "the character goes at the end of the frame";
    ASSERT_TRUE(FramesUntil([&] { return engine().ActiveSceneBuildIndex() != kLevel; }, 120));
    EXPECT_EQ(engine().ActiveSceneBuildIndex(), kNextScene) << "not the touched portal's scene";
}

TEST_F(PlayerExit, RemovesBossTriggersWorldThreeKeepsItsObject) {
    Ref<GameObject> first, second, third;
    Ref<BossTriggerWorldThree> thirdBehaviour;
    config.extras = [&](Engine& e) {
        Portal(e, {2.5f, 1.5f}, kNextScene);
        first = e.CreateObject("Trigger1");
        first->AddComponent<BossTrigger>();
        second = e.CreateObject("Trigger2");
        second->AddComponent<BossTriggerSecondWorld>();
        third = e.CreateObject("Trigger3");
        thirdBehaviour = third->AddComponent<BossTriggerWorldThree>();
    };
    LoadLevelStanding();
    // All four must be live here, or the false results below would prove nothing.
    ASSERT_TRUE(first && second && third && thirdBehaviour);
    ASSERT_TRUE(WalkIntoPortal());
    // Destruction takes effect at the end of a frame, so one frame has to pass first.
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third) << "the world-3 trigger's object stays";
    EXPECT_FALSE(thirdBehaviour);
}

}  // namespace
