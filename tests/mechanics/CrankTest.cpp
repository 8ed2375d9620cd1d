/*
 * Runs a crank together with the weapon and the door it controls, and a crank column beside them.
 * Pressing the crank opens the door and sends the weapon to its end point; when the weapon is back
 * at its start it releases the crank, which closes the door. The moves are counted in frames, not
 * in seconds, so the tests predict a position by multiplying the speed by the number of frames
 * since the press.
 */
#include <gtest/gtest.h>

#include "bosses/MossBossDestroyer.h"
#include "mechanics/CrankColumn.h"
#include "mechanics/Door.h"
#include "mechanics/DoorButton.h"
#include "mechanics/MechanicsScene.h"

namespace {

using engine::Vec2;

class Crank : public mechanics_testing::MechanicsScene {
protected:
    struct Arena {
        DoorButton* crank;
        MossBossDestroyer* weapon;
        Door* door;
    };
    // A crank at (0, 0) and its weapon resting at (10, 0) with its end point `run` away.
    Arena Make(float speed, Vec2 run) {
        engine::GameObject& c = Sprite("Crank", {0, 0});
        c.SetLayer(kIgnoreCasts);
        auto& crank = c.AddComponent<DoorButton>();
        crank.myType = DoorButton::Type::Crank;
        engine::GameObject& w = Object("Weapon");
        // The z of 2 is deliberate: the first test checks that a frame brings it to 0.
        w.SetPosition({10, 0, 2});
        auto& weapon = w.AddComponent<MossBossDestroyer>();
        weapon.endPosition = &Marker("WeaponEnd", Vec2{10, 0} + run);
        weapon.speed = speed;
        // The two point at each other: the crank needs the weapon to start the run, and the weapon
        // needs the crank to release it at the end. Without this link the crank would stay
        // pressed.
        weapon.crank = &crank;
        crank.weaponToActivate = &weapon;
        engine::GameObject& d = Object("Door");
        auto& door = d.AddComponent<Door>();
        door.openPos = &Marker("DoorOpen", {0, 5});
        crank.doors = {&door};
        return {&crank, &weapon, &door};
    }
    // Presses the crank before the next frame's per-frame handlers, as the player's contact would.
    void PressDuringNextFrame(DoorButton& crank) {
        crank.Activate();
        Frames(1);
    }
    static float X(engine::Behaviour& b) { return b.gameObject().Position().x; }
};

TEST_F(Crank, TheWeaponRunsOutAndBackOneStepPerFrameThenReleasesTheCrank) {
    Arena a = Make(0.5f, {5, 0});
    Frames(1);
    EXPECT_EQ(a.weapon->gameObject().Position().z, 0.0f) << "z is 0 after every frame";
    PressDuringNextFrame(*a.crank);  // the first move comes in the frame of the press
    EXPECT_FLOAT_EQ(X(*a.weapon), 10.5f);
    EXPECT_TRUE(a.door->IsOpen());
    // Nine moves are done after these frames, 10 + 9 * 0.5 = 14.5, so the weapon is still on its
    // way out.
    Frames(8);
    EXPECT_TRUE(a.weapon->isActive);
    Frames(1);  // the 10th move
    EXPECT_FLOAT_EQ(X(*a.weapon), 15.0f);
    EXPECT_FALSE(a.weapon->isActive) << "turns back at once";
    // Moves 11 to 19 bring it back to 10.5, one short of home, so the crank must still be held.
    Frames(9);
    EXPECT_TRUE(a.crank->isPressed);
    // Were this press accepted, the sound count at the end of the test would be 2.
    a.crank->Activate();  // a second press during the run does nothing
    Frames(1);            // the 20th move
    EXPECT_FLOAT_EQ(X(*a.weapon), 10.0f);
    EXPECT_FALSE(a.crank->isPressed);
    EXPECT_FALSE(a.door->IsOpen());
    EXPECT_EQ(Started("CrankActivate"), 1);
}

TEST_F(Crank, TheWeaponLandsExactlyOnItsPointsAndAZeroRunEndsInThePressFrame) {
    Arena far = Make(4, {5, 0});
    Frames(1);
    PressDuringNextFrame(*far.crank);
    // With a speed of 4 the first move reaches 14 and the second would reach 18, but it is cut to
    // the end point at 15. The way back goes 11, then 10 instead of 7.
    Frames(1);
    EXPECT_EQ(X(*far.weapon), 15.0f) << "no overshoot";
    Frames(2);
    EXPECT_EQ(X(*far.weapon), 10.0f);
    EXPECT_FALSE(far.crank->isPressed);

    // The start and end points coincide, so the outward run, the turn and the return all finish
    // within one frame.
    Arena none = Make(1, {0, 0});
    Frames(1);
    PressDuringNextFrame(*none.crank);
    EXPECT_FALSE(none.weapon->isActive);
    EXPECT_FALSE(none.crank->isPressed) << "released in the frame of its press";
}

TEST_F(Crank, FrameCountedMovesGoOnWhileTimeStandsStill) {
    Arena a = Make(0.5f, {5, 0});
    engine::GameObject& c = Object("Column");
    auto& column = c.AddComponent<CrankColumn>();
    column.endPosition = &Marker("ColumnEnd", {0, 3});
    column.speed = 0.25f;
    Frames(1);
    engine().SetTimeScale(0);
    PressDuringNextFrame(*a.crank);
    // Started after the press frame, so the column has made one move fewer than the weapon: 4 *
    // 0.25 = 1 against 5 * 0.5 = 2.5.
    column.Activate();
    Frames(4);
    EXPECT_FLOAT_EQ(X(*a.weapon), 12.5f);
    EXPECT_FLOAT_EQ(c.Position().y, 1.0f);
    // 24 moves of 0.25 would give 6, so the exact 3 shows that the column stops at its end point.
    Frames(20);
    EXPECT_EQ(c.Position().y, 3.0f);
    // Clearing the flag sends the column back towards its start: four moves of 0.25 lower it from
    // 3 to 2.
    column.isActive = false;
    Frames(4, 1.0f / 30.0f);  // a slower frame rate moves no farther per frame
    EXPECT_FLOAT_EQ(c.Position().y, 2.0f);
    EXPECT_EQ(Started("CrankActivate"), 1);
}

}  // namespace
