#include <gtest/gtest.h>

#include <string>

#include "platform/binding/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "progress/LevelSystem.h"
#include "robustness/DemoLevel.h"

namespace {

using robustness::DemoLevel;

constexpr int kSecondLevel = 6;

// A player pressed in the air against a face of the second level's inner walls and
// ledges slides down it to the floor: every face carries no friction.
TEST_F(DemoLevel, OnTheSecondLevelAPlayerPressedAgainstAnInnerFaceSlidesDownIt) {
    const struct {
        const char* face;
        const char* hold;
        float height;  // where the player starts, against the face
    } cases[] = {
        {"HighWall", "MoveRight", 5},    {"Gate", "MoveLeft", 2.5f},       {"ArrowWall", "MoveRight", 1.4f},
        {"ArrowWall", "MoveLeft", 1.4f}, {"ArrowStop", "MoveRight", 0.9f}, {"ArrowStop", "MoveLeft", 0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.hold);
        EnterLevel(kSecondLevel);
        engine::GameObject* face = engine().FindObjectByName(c.face);
        ASSERT_NE(face, nullptr);
        const engine::Bounds bounds = face->GetComponent<engine::BoxCollider>()->GetBounds();
        const bool left = std::string(c.hold) == "MoveLeft";
        const engine::Vec3 start{left ? bounds.Max().x + 0.55f : bounds.Min().x - 0.55f, c.height, 0};
        player()->gameObject().SetPosition(start);
        Call(c.hold, true);
        Frames(60);
        ASSERT_NE(player(), nullptr);
        EXPECT_TRUE(player()->IsAlive());
        EXPECT_NEAR(player()->gameObject().Position().y, 0.5f, 0.05f) << "the player hangs on the face";
        EXPECT_NEAR(player()->gameObject().Position().x, start.x, 0.2f) << "the player was not against the face";
    }
}

// The far face of the gap that the platform crosses: a player who misses the platform
// and holds on toward the far ledge falls past its face into the water below.
TEST_F(DemoLevel, OnTheSecondLevelAPlayerWhoMissesThePlatformFallsPastTheFarLedgeIntoTheWater) {
    EnterLevel(kSecondLevel);
    engine::GameObject* ledge = engine().FindObjectByName("FloorFar");
    ASSERT_NE(ledge, nullptr);
    const engine::Bounds bounds = ledge->GetComponent<engine::BoxCollider>()->GetBounds();
    player()->gameObject().SetPosition({bounds.Min().x - 0.55f, bounds.center.y, 0});
    Call("MoveRight", true);
    Frames(60);
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->IsAlive()) << "it hangs at the ledge's face, at y " << player()->gameObject().Position().y;
    EXPECT_EQ(LevelSystem::deaths, 1);
}

}  // namespace
