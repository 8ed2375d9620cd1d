// The player character on the level's moving things, with its own movement rules:
// at rest it writes a zero velocity every frame, while moving it has no friction.
#include <gtest/gtest.h>

#include <memory>

#include "mechanics/Box.h"
#include "mechanics/DisappearingPlatform.h"
#include "mechanics/Door.h"
#include "player/LevelFixture.h"

namespace {

using engine::Vec2;

// Each test fills config before it loads the level, and extras adds the object under test to that
// level. Marker and Kinematic are static and take the engine as an argument, so the extras lambdas
// can call them without capturing the fixture.
class PlayerOnMechanics : public player_testing::LevelFixture {
protected:
    engine::PhysicsMaterialRef slippery =
        std::make_shared<engine::PhysicsMaterial>(engine::PhysicsMaterial{"Slippery", 0.0f, 0.0f});

    static engine::GameObject& Marker(engine::Engine& e, const char* name, Vec2 at) {
        engine::GameObject& o = e.CreateObject(name);
        o.SetPosition(at);
        return o;
    }
    static engine::GameObject& Kinematic(engine::Engine& e, const char* name, Vec2 at, Vec2 size) {
        engine::GameObject& o = Block(e, name, "Ground", at, size, false, kGroundLayer, true);
        auto& body = *o.GetComponent<engine::Rigidbody>();
        // A kinematic body is not pushed around by contacts, so the player's weight cannot move
        // the platform or door; its own component decides where it goes.
        body.SetBodyType(engine::Rigidbody::BodyType::Kinematic);
        body.SetGravityScale(0);
        return o;
    }
    // Dereferences the result unchecked, so the name must exist in the level that is loaded now.
    engine::GameObject& Find(const char* name) { return *engine().FindObjectByName(name); }
};

TEST_F(PlayerOnMechanics, APlayerAtRestRidesAMovingPlatformAndStepsOffAtItsEnd) {
    // Without the ground the platform is the only support: a player left behind would fall instead
    // of standing on at the same height.
    config.withGround = false;
    config.start = {0, 1.02f, 0};
    config.extras = [](engine::Engine& e) {
        engine::GameObject& o = Kinematic(e, "Platform", {0, 0.25f}, {3, 0.5f});
        auto& box = o.AddComponent<Box>();
        box.isPlatform = true;
        box.moveDirection = Box::Direction::Horizontal;
        box.moveSpeed = 2;
        box.pointALeftLowest = &Marker(e, "A", {0, 0.25f});
        box.pointBRightHighest = &Marker(e, "B", {4, 0.25f});
    };
    LoadLevelStanding();
    // Measured after loading, because the platform may already have moved by then. The checks
    // compare this offset and not absolute positions.
    const float offset = position().x - Find("Platform").Position().x;
    const float from = Find("Platform").Position().x;
    Frames(60);
    EXPECT_GT(Find("Platform").Position().x, from + 1.5f);
    EXPECT_NEAR(position().x - Find("Platform").Position().x, offset, 0.05f) << "carried, not left behind";
    // The carrying must therefore reach the player's position in some way other than through its
    // own velocity, which the player overwrites with zero at rest.
    EXPECT_NEAR(body().Velocity().x, 0.0f, 1e-4f) << "the player's own velocity stays what it wrote";
    Frames(120);  // back toward A
    EXPECT_NEAR(position().x - Find("Platform").Position().x, offset, 0.1f);
    // The platform's top is at 0.25 + 0.5 / 2 = 0.5, so the player is still standing on it after
    // the turn.
    EXPECT_NEAR(bodyCollider().GetBounds().Min().y, 0.5f, 0.03f);
}

TEST_F(PlayerOnMechanics, AClosingDoorPushesThePlayerAside) {
    config.extras = [](engine::Engine& e) {
        // A sliding door: shut at x 3, open at x 6.
        engine::GameObject& o = Kinematic(e, "Door", {3, 1.5f}, {1, 2});
        auto& door = o.AddComponent<Door>();
        door.openPos = &Marker(e, "Open", {6, 1.5f});
        door.speed = 4;
    };
    // Well to the left of the door, so the player is not touched while the door opens.
    config.start = {-2, 1.02f, 0};
    LoadLevelStanding();
    Find("Door").GetComponent<Door>()->Open();
    // Enough frames for the door to cover the 3 units from x 3 to x 6 at speed 4 before the player
    // is put in its way.
    Frames(120);
    // The shut door spans x 2.5 to 3.5 and the open one 5.5 to 6.5, so a player at 4.2 stands in
    // the stretch the door sweeps on its way back.
    player().gameObject().SetPosition({4.2f, 1.02f, 0});  // in the doorway
    Frames(5);
    Find("Door").GetComponent<Door>()->Close();
    Frames(60);
    EXPECT_EQ(Find("Door").Position().xy(), Vec2(3, 1.5f)) << "closed";
    // The shut door's left face is at 3 - 0.5 = 2.5. A centre at 2.02 or less leaves 0.48 for the
    // player's half width, with a little play for contact.
    EXPECT_LE(position().x, 3 - 0.98f) << "pushed ahead of the door, not left inside it";
    EXPECT_NEAR(bodyCollider().GetBounds().Min().y, 0.5f, 0.05f);
    EXPECT_TRUE(player().IsAlive());
}

TEST_F(PlayerOnMechanics, APlayerPressedAgainstAFrictionlessWallSlidesDown) {
    // The player has no friction material while it moves; a face with friction would hold it.
    for (bool withFriction : {false, true}) {
        SCOPED_TRACE(withFriction ? "face with friction" : "frictionless face");
        config.start = {0, 4.02f, 0};
        // withFriction is captured by value, so the builder keeps the case it was made for.
        config.extras = [this, withFriction](engine::Engine& e) {
            // The wall's near face is at 1.5 - 0.5 = 1.0, and it reaches from y 0 to 6, so the
            // player meets it in the air and has room to slide.
            engine::GameObject& wall = Block(e, "Ledge", "Ground", {1.5f, 3}, {1, 6}, false, kGroundLayer);
            wall.GetComponent<engine::BoxCollider>()->SetSharedMaterial(withFriction ? highFriction : slippery);
        };
        LoadLevelAlive();
        player().MoveRight(true);
        Frames(60);
        if (withFriction)
            EXPECT_GT(bodyCollider().GetBounds().Min().y, 1.0f) << "held by the face";
        else
            EXPECT_NEAR(bodyCollider().GetBounds().Min().y, 0.5f, 0.03f) << "down on the ground";
        EXPECT_NEAR(bodyCollider().GetBounds().Max().x, 1.0f, 0.03f) << "still pressed against the face";
        engine().LoadScene(kLevel);
        Frames(1);
    }
}

TEST_F(PlayerOnMechanics, APlayerStandingOnACrumblingPlatformCrumblesItAndStaysOnTop) {
    config.withGround = false;
    // High enough that the player is still clear of the platform when the flag is first read; it
    // has to fall and land to set it.
    config.start = {0, 2, 0};
    config.extras = [](engine::Engine& e) {
        engine::GameObject& o = Block(e, "Bridge", "Ground", {0, 0.25f}, {3, 0.5f}, false, kGroundLayer);
        o.AddComponent<engine::Animator>();
        // The platform reacts only to layers in this mask, so it must match the layer the player
        // is on.
        o.AddComponent<DisappearingPlatform>().playerLayer = engine::LayerMask::Of(kPlayerLayer);
    };
    LoadLevelAlive();
    engine::Animator& crumble = *Find("Bridge").GetComponent<engine::Animator>();
    EXPECT_FALSE(crumble.GetBool("isCrumbling"));
    Frames(60);
    EXPECT_TRUE(crumble.GetBool("isCrumbling"));
    EXPECT_NEAR(bodyCollider().GetBounds().Min().y, 0.5f, 0.03f);
    player().Jump(true);
    // Long enough for the jump to lift the player out of the band the platform checks, but read
    // before it has landed again.
    Frames(20);
    EXPECT_FALSE(crumble.GetBool("isCrumbling")) << "high above it";
}

}  // namespace
