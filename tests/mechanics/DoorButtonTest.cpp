/*
 * Tests door buttons, cranks and the doors they move. A button is pressed either by its pressure
 * test, which looks for colliders in a band around its sprite, or by a player touching its
 * trigger; a press acts on the linked doors, bounce block, spikes and platform, and a release
 * undoes part of that. Physics steps drive the pressing tests, while the door tests use frames of
 * an exact length to find the very frame in which a door arrives. Sounds and log lines are counted
 * over a whole test, so expected counts add up from press to press.
 */
#include <gtest/gtest.h>

#include "mechanics/BounceBlock.h"
#include "mechanics/Box.h"
#include "mechanics/Door.h"
#include "mechanics/DoorButton.h"
#include "mechanics/MechanicsScene.h"
#include "platform/core/Log.h"

namespace {

using engine::Vec2;

class Switches : public mechanics_testing::MechanicsScene {
protected:
    // A pressure button 2 wide at (0, 0), its band reaching down to 0.35 above the ground
    // (top at y -0.4), so what stands on the ground presses it and the ground does not;
    // its own trigger lies on the layer casts ignore.
    DoorButton& MakeButton(DoorButton::Type type = DoorButton::Type::Button) {
        engine::GameObject& o = Sprite("Button", {0, 0}, 2);
        // Without this layer the button's own collider would lie inside the band it tests, and the
        // button could press itself.
        o.SetLayer(kIgnoreCasts);
        AddBox(o, {2, 0.5f}, true);
        auto& b = o.AddComponent<DoorButton>();
        b.myType = type;
        return b;
    }
    Door& MakeDoor(const std::string& name, Vec2 at, Vec2 open, float speed) {
        engine::GameObject& o = Object(name);
        // This position becomes the closed one that the door returns to, so it has to be set
        // before the first frame starts the door.
        o.SetPosition(at);
        auto& d = o.AddComponent<Door>();
        d.openPos = &Marker(name + "Open", open);
        d.speed = speed;
        return d;
    }
    engine::GameObject& Weight(Vec2 at, int layer = 0) {
        engine::GameObject& o = Body("Weight", at, {0.8f, 0.8f});
        o.SetLayer(layer);
        return o;
    }
};

TEST_F(Switches, APressOpensEveryPartOnceAndAReleaseOnlyClosesTheDoors) {
    DoorButton& button = MakeButton();
    Door& left = MakeDoor("Left", {5, 0}, {5, 3}, 2);
    Door& right = MakeDoor("Right", {8, 0}, {8, 3}, 2);
    engine::GameObject& blockObject = Object("Block");
    blockObject.AddComponent<engine::Animator>();
    auto& block = blockObject.AddComponent<BounceBlock>();
    auto& spikeAnimation = *Sprite("Spikes", {-6, 0}).GetComponent<engine::Animator>();
    engine::GameObject& boxObject = Body("Platform", {-10, 5}, {2, 0.5f}, BodyType::Kinematic, 0);
    auto& box = boxObject.AddComponent<::Box>();
    // Starts switched off, so that the press has a visible effect on it.
    box.isActive = false;
    button.doors = {&left, &right};
    button.bounceBlock = &block;
    button.spikes = {&spikeAnimation};
    button.platform = &box;
    StaticBox("Ground", {0, -0.9f}, {20, 1});
    // Five steps with the ground alone show that it does not press. Its top is at -0.9 + 0.5 =
    // -0.4, below the swept band's lower end at -0.35.
    Steps(5);
    ASSERT_FALSE(button.isPressed);

    // The button's collider is a trigger and holds nothing up, so the weight falls through it to
    // the ground. It is 0.8 high and comes to rest with its centre near y 0, well inside the band.
    engine::GameObject& weight = Weight({0, 0.9f});
    Steps(30);  // falls onto the button and rests there
    EXPECT_TRUE(button.isPressed);
    EXPECT_TRUE(Bool(button.gameObject(), "isPressed"));
    EXPECT_EQ(Started("CrankActivate"), 1);
    EXPECT_TRUE(left.IsOpen() && right.IsOpen());
    EXPECT_EQ(engine().GetLog().Count("Bounce block revealed"), 1u);
    EXPECT_FALSE(spikeAnimation.IsEnabled());
    EXPECT_TRUE(box.isActive);

    // Removing the weight is the release: the next pressure test finds the band empty.
    engine().Destroy(weight);
    Steps(2);
    EXPECT_FALSE(button.isPressed);
    EXPECT_FALSE(Bool(button.gameObject(), "isPressed"));
    EXPECT_FALSE(left.IsOpen() || right.IsOpen());
    EXPECT_FALSE(box.isActive);
    EXPECT_EQ(Started("CrankActivate"), 1) << "a release is silent";
    EXPECT_FALSE(spikeAnimation.IsEnabled()) << "no release turns the spikes back on";

    // A second weight makes a new press, since the button was released in between. The sound and
    // the log line therefore count up to 2.
    Weight({0, 0.9f});
    Steps(30);
    EXPECT_EQ(Started("CrankActivate"), 2);
    EXPECT_EQ(engine().GetLog().Count("Bounce block revealed"), 2u) << "each fresh press reveals again";
}

TEST_F(Switches, ThePressureTestSeesCountedLayersInItsBandOnly) {
    struct Case {
        const char* what;
        Vec2 at;
        int layer;
        bool pressed;
    };
    // The band runs from y -0.25 to 0.25 (scale 1), swept 0.1 down, 2 wide.
    const Case cases[] = {
        {"reaching into the band", {0, 0.4f}, 0, true},
        {"at the edge of the sprite", {1.2f, 0.4f}, 0, true},
        {"beside the sprite", {1.35f, 0.4f}, 0, false},
        {"above the band", {0, 0.5f}, 0, false},
        {"below, within the sweep", {0, -0.5f}, 0, true},
        {"below the sweep", {0, -0.6f}, 0, false},
        {"on the layer casts ignore", {0, 0.4f}, kIgnoreCasts, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorButton& button = MakeButton();
        // The thing reaches 0.3 to each side and 0.2 up and down. At x 1.2 its left edge is at
        // 0.9, inside the sprite's half width of 1; at 1.35 it is at 1.05, outside. At y 0.5 its
        // bottom is 0.3, above the band's 0.25. At y -0.5 its top is -0.3, within the sweep that
        // ends at -0.35, but at y -0.6 it is -0.4, out of reach.
        engine::GameObject& thing = StaticBox("Thing", c.at, {0.6f, 0.4f}, false, c.layer);
        Steps(2);
        EXPECT_EQ(button.isPressed, c.pressed);
        engine().Destroy(button.gameObject());
        engine().Destroy(thing);
        // Lets both objects disappear before the next case, whose button stands in the same place
        // and would otherwise measure the old thing.
        Steps(1);
    }
}

TEST_F(Switches, APlayerTouchPressesBothKindsAndOnlyAButtonLetsGo) {
    // Kept outside the loop because the sound count runs on through both kinds: 1 after the
    // button, 2 after the crank.
    int presses = 0;
    for (auto type : {DoorButton::Type::Button, DoorButton::Type::Crank}) {
        DoorButton& button = MakeButton(type);
        // A player that passes through the button's trigger, unseen by its pressure test.
        engine::GameObject& player = Body("Player", {0, 3}, {0.8f, 0.8f}, BodyType::Dynamic, 0);
        player.tag = "Player";
        player.SetLayer(kIgnoreCasts);
        Rb(player).SetVelocity({0, -10});
        // Long enough for the player to enter the trigger and fall out below it, so the final
        // state is seen after the touch has ended.
        Steps(40);
        EXPECT_EQ(Started("CrankActivate"), ++presses) << "pressed by the touch";
        EXPECT_EQ(button.isPressed, type == DoorButton::Type::Crank) << "a crank stays pressed";
        engine().Destroy(button.gameObject());
        engine().Destroy(player);
        Steps(1);
    }
}

TEST_F(Switches, ARepeatedPressOrReleaseChangesNothing) {
    DoorButton& button = MakeButton(DoorButton::Type::Crank);
    Door& door = MakeDoor("Door", {5, 0}, {5, 3}, 2);
    button.doors = {&door};
    Steps(1);
    // A release without a press before it must leave the state as it is.
    button.DeActivate();
    EXPECT_FALSE(button.isPressed);
    button.Activate();
    button.Activate();
    EXPECT_EQ(Started("CrankActivate"), 1);
    // Closed behind the button's back while the button is still pressed. If the next Activate ran
    // its effects again, the door would be open.
    door.Close();
    button.Activate();
    EXPECT_FALSE(door.IsOpen()) << "a pressed button does not open its doors again";
}

TEST_F(Switches, AButtonWithoutItsPartsOrTargetsDoesNotFail) {
    engine::GameObject& bare = Object("Bare");
    auto& button = bare.AddComponent<DoorButton>();
    // An empty slot in either list must be skipped on press and on release; both are walked
    // through by the calls below.
    button.doors = {nullptr};
    button.spikes = {nullptr};
    Weight({0, 0.5f});
    Steps(10);
    EXPECT_FALSE(button.isPressed) << "no sprite, nothing to measure";
    button.Activate();
    EXPECT_TRUE(button.isPressed);
    button.DeActivate();
    EXPECT_FALSE(button.isPressed);
}

TEST_F(Switches, ADoorOpensAtHalfSpeedAndClosesAtFullSpeed) {
    // A power of two is exact in binary floating point, so adding up many frames gives no rounding
    // error and the arrival can be pinned to one frame.
    constexpr float kExact = 1.0f / 64.0f;
    Door& door = MakeDoor("Door", {0, 0}, {0, 3}, 2);
    door.gameObject().SetPosition({0, 0, 4});
    // The door has to start first, because that is when it records its closed and open points.
    Frames(1, kExact);
    door.Open();
    // Opening runs at half of speed 2, so 3 units take 3 seconds or 192 frames. After 191 the door
    // is at about 2.98.
    Frames(191, kExact);
    EXPECT_LT(door.gameObject().Position().y, 3.0f);
    EXPECT_EQ(door.gameObject().Position().z, 0.0f);
    Frames(1, kExact);
    EXPECT_EQ(door.gameObject().Position().xy(), Vec2(0, 3)) << "3 units at 1 unit/s";
    Frames(10, kExact);
    EXPECT_EQ(door.gameObject().Position().xy(), Vec2(0, 3));

    door.Close();
    // Closing runs at the full 2 units a second: 1.5 seconds or 96 frames. After 95 about 0.03
    // units are left.
    Frames(95, kExact);
    EXPECT_GT(door.gameObject().Position().y, 0.0f);
    Frames(1, kExact);
    EXPECT_EQ(door.gameObject().Position().xy(), Vec2(0, 0)) << "3 units at 2 units/s";
}

TEST_F(Switches, ADoorTurnsBackMidwayAndReadsItsOpenPointOnce) {
    constexpr float kExact = 1.0f / 64.0f;
    Door& door = MakeDoor("Door", {0, 0}, {4, 0}, 2);
    Frames(1, kExact);
    door.openPos->SetPosition({-9, 0, 0});  // too late: read when the door started
    door.Open();
    // 64 frames are one second at 1 unit a second, which gives x 1. The positive sign also shows
    // that the door ignores the marker's new place at -9.
    Frames(64, kExact);
    EXPECT_FLOAT_EQ(door.gameObject().Position().x, 1.0f);
    door.Close();
    // A quarter of a second at 2 units a second takes 0.5 off, starting from where the door was
    // when it was told to close.
    Frames(16, kExact);
    EXPECT_FLOAT_EQ(door.gameObject().Position().x, 0.5f);
}

}  // namespace
