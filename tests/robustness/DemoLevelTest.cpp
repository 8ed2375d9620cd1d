#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "robustness/DemoLevel.h"

namespace {

using robustness::DemoLevel;

// The launcher and the bounce block throw the player high; whatever it holds in the
// air, it comes down inside the level (or dies on the way), never over a wall.
TEST_F(DemoLevel, ALaunchedOrBouncedPlayerStaysInTheLevelOrDies) {
    const struct {
        const char* what;
        engine::Vec3 start;
        bool dashLeft;     // dash from the top of a jump (the launcher throws only a dashing player)
        const char* hold;  // held in the air afterwards
    } cases[] = {
        {"launcher, holding left", {-2.5f, 0.5f, 0}, true, "MoveLeft"},
        {"launcher, holding right", {-2.5f, 0.5f, 0}, true, "MoveRight"},
        {"launcher, holding nothing", {-2.5f, 0.5f, 0}, true, nullptr},
        {"bounce block, holding left", {-4, 2.5f, 0}, false, "MoveLeft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnterLevel();
        player()->gameObject().SetPosition(c.start);
        Frames(20);
        if (c.dashLeft) {
            Call("MoveLeft", true);  // face left
            Frames(1);
            Call("MoveLeft", false);
            Call("Jump", true);
            Frames(30);  // near the top of the jump, above the bounce block
            Call("Dash", true);
            Frames(30);
            EXPECT_TRUE(engine().GetLog().Contains("Launching player"));
        }
        if (c.hold) Call(c.hold, true);
        bool bounced = false;
        for (int frame = 0; frame < 600; ++frame) {
            Frames(1);
            Player* p = player();
            if (!p || !p->IsAlive()) break;
            bounced = bounced || p->gameObject().Position().y > 6;
            ASSERT_TRUE(Inside(p->gameObject().Position()))
                << "frame " << frame << ": (" << p->gameObject().Position().x << ", " << p->gameObject().Position().y
                << ")";
        }
        EXPECT_TRUE(bounced) << "the player was never thrown high";
    }
}

// A player pressed against a wall in the air slides down it: walls carry no friction,
// since a moving player has no friction material of its own. Every demo level, both walls.
TEST_F(DemoLevel, APlayerPressedAgainstAWallSlidesDownIt) {
    const struct {
        int level;
        const char* wall;
        const char* hold;
    } cases[] = {
        {4, "LeftWall", "MoveLeft"},   {4, "RightWall", "MoveRight"}, {6, "LeftWall", "MoveLeft"},
        {6, "RightWall", "MoveRight"}, {7, "LeftWall", "MoveLeft"},   {7, "RightWall", "MoveRight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.wall);
        EnterLevel(c.level);
        engine::GameObject* wall = engine().FindObjectByName(c.wall);
        ASSERT_NE(wall, nullptr);
        const engine::Bounds bounds = wall->GetComponent<engine::BoxCollider>()->GetBounds();
        const bool left = std::string(c.hold) == "MoveLeft";
        const engine::Vec3 start{left ? bounds.Max().x + 0.55f : bounds.Min().x - 0.55f, 8, 0};
        player()->gameObject().SetPosition(start);
        Call(c.hold, true);
        Frames(90);  // 8 units at 15 units per second at most: about half a second of fall, and a margin
        ASSERT_NE(player(), nullptr);
        EXPECT_NEAR(player()->gameObject().Position().y, 0.5f, 0.05f) << "the player hangs on the wall";
        EXPECT_NEAR(player()->gameObject().Position().x, start.x, 0.2f) << "the player was not against the wall";
    }
}

// What the scene check cannot see: a part of the player destroyed during play. The
// player's steps, entry points and contacts skip their work instead of crashing.
TEST_F(DemoLevel, APlayerThatLosesAPartDuringPlayGoesOnWithoutIt) {
    const struct {
        const char* what;
        engine::Component* (*part)(Player&);
    } cases[] = {
        {"rigid body",
         [](Player& p) -> engine::Component* { return p.gameObject().GetComponent<engine::Rigidbody>(); }},
        {"animation", [](Player& p) -> engine::Component* { return p.gameObject().GetComponent<engine::Animator>(); }},
        {"body collider",
         [](Player& p) -> engine::Component* { return p.gameObject().GetComponent<engine::BoxCollider>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnterLevel();
        engine().Destroy(*c.part(*player()));
        Call("MoveRight", true);  // towards the spikes
        Frames(2);
        for (const char* entry : {"Jump", "Dash"}) Call(entry, true);
        engine().QueueInput([this] {
            if (Player* p = player())
                for (const char* action : {"OnJump", "OnDash", "OnMove"})
                    engine().System<engine::TypeRegistry>().SendInput(p->gameObject(), action, {});
        });
        Frames(120);
        for (const auto& line : engine().GetLog().Lines())
            EXPECT_EQ(line.text.rfind("Exception in", 0), std::string::npos) << line.text;
    }
}

}  // namespace
