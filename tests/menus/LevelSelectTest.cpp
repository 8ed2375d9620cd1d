/*
 * Drives a selector that shows one of two canvases and slides the other out of view. Build places
 * the selector and its canvases in one creation group, and the tests then ask for a screen, run a
 * number of frames and compare positions. The hidden canvas rests one and a half canvas widths to
 * the side of the selector's position, and glides run on scaled time at 4000 units per second. The
 * expected frame counts assume 60 frames per second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menus/LevelSelect.h"
#include "menus/MenuFixture.h"
#include "platform/core/Engine.h"

namespace {

class SelectionScreen : public menu_test::MenuFixture {
protected:
    // A selector at (x, y) with two canvases of the given widths and its two arrows.
    LevelSelect& Build(float width1, float width2, engine::Vec3 anchor = {100, 50, 0}) {
        Place();
        engine::GameObject& root = engine().CreateObject("Selector");
        root.SetPosition(anchor);
        auto& select = root.AddComponent<LevelSelect>();
        auto& first = Widget<engine::Canvas>("Canvas1");
        auto& second = Widget<engine::Canvas>("Canvas2");
        first.SetRectSize({width1, 1080});
        second.SetRectSize({width2, 1080});
        // Both canvases start at arbitrary places, so a correct position later can only come from
        // the selector.
        first.gameObject().SetPosition({-7, 3, 5});
        second.gameObject().SetPosition({9, -2, 4});
        select.canvas1 = first;
        select.canvas2 = second;
        select.leftArrow = Widget<engine::Button>("LeftArrow");
        select.rightArrow = Widget<engine::Button>("RightArrow");
        Placed();
        return select;
    }

    static engine::Vec3 At(const engine::Ref<engine::Canvas>& canvas) { return canvas->gameObject().Position(); }
};

TEST_F(SelectionScreen, StartsOnScreenOneWithTheSecondCanvasOneAndAHalfWidthsToTheRight) {
    LevelSelect& select = Build(1920, 1000);
    Frames(1);
    EXPECT_FLOAT_EQ(select.canvas1Width, 1920);
    EXPECT_FLOAT_EQ(select.canvas2Width, 1000);
    EXPECT_EQ(select.shownScreen, 1);
    EXPECT_FLOAT_EQ(At(select.canvas1).x, 100);
    EXPECT_FLOAT_EQ(At(select.canvas1).y, 50);
    EXPECT_FLOAT_EQ(At(select.canvas1).z, 0);
    EXPECT_FALSE(select.leftArrow->interactable);
    EXPECT_TRUE(select.rightArrow->interactable);
}

TEST_F(SelectionScreen, CanvasTwoStartsAtCanvasOnesWidthThenGlidesToItsOwn) {
    LevelSelect& select = Build(1920, 1000);
    // The start handler places it; the first frame's glide has not moved it the whole way yet.
    engine().RunFrames(1, 0.0f);
    // The first frame has zero length, so the glide cannot move yet: the canvas stands at 100 +
    // 2880 = 2980. Its own width of 1000 gives a target of 1600. The 1380 units between take about
    // 21 frames, well within the 60 that follow.
    EXPECT_FLOAT_EQ(At(select.canvas2).x, 100 + 1.5f * 1920);
    Frames(60);
    EXPECT_FLOAT_EQ(At(select.canvas2).x, 100 + 1.5f * 1000);
    EXPECT_FLOAT_EQ(At(select.canvas2).y, 50);
}

TEST_F(SelectionScreen, AChangeOfScreenGlides2880UnitsIn44FramesAt60PerSecond) {
    LevelSelect& select = Build(1920, 1920);
    Frames(1);
    select.ChangeToScreen(2);
    EXPECT_TRUE(IsPlaying("Menu"));
    // 0.72 s at 4000 units per second, rounded up to whole frames: 43.2 -> 44.
    Frames(43);
    EXPECT_GT(At(select.canvas2).x, 100.0f) << "still on its way after 43 frames";
    // A frame covers 4000 / 60 = 66.67 units, so 43 frames cover 2866.67 and leave 13.33. The
    // tolerance absorbs the rounding of 43 float additions, while the last frame must land exactly
    // on the target.
    EXPECT_NEAR(At(select.canvas2).x - 100.0f, 2880.0f - 43 * 4000.0f / 60.0f, 0.05f);
    EXPECT_NEAR(At(select.canvas1).x, 100.0f - 43 * 4000.0f / 60.0f, 0.05f);
    Frames(1);
    EXPECT_FLOAT_EQ(At(select.canvas2).x, 100);
    EXPECT_FLOAT_EQ(At(select.canvas1).x, 100 - 2880);
    EXPECT_TRUE(select.leftArrow->interactable);
    EXPECT_FALSE(select.rightArrow->interactable);
}

TEST_F(SelectionScreen, TheCanvasesStandStillWhileTimeIsStopped) {
    LevelSelect& select = Build(1920, 1920);
    Frames(1);
    select.ChangeToScreen(2);
    engine().SetTimeScale(0);
    Frames(30);
    // The request was accepted while time stood still, but the canvas has not left its starting
    // place. Once time runs again the full 44 frames are still needed.
    EXPECT_FLOAT_EQ(At(select.canvas2).x, 100 + 2880);
    engine().SetTimeScale(1);
    Frames(44);
    EXPECT_FLOAT_EQ(At(select.canvas2).x, 100);
}

TEST_F(SelectionScreen, AChangeBackDuringAGlideReturnsFromWhereTheCanvasesAre) {
    LevelSelect& select = Build(1920, 1920);
    Frames(1);
    select.ChangeToScreen(2);
    Frames(10);
    const float midway = At(select.canvas1).x;
    // Ten frames out cover about 667 units, from 100 to about -567. Turning round there needs the
    // same ten frames back, whereas a return that began at the far end, -2780, would need 44.
    select.ChangeToScreen(1);
    Frames(10);
    EXPECT_NEAR(At(select.canvas1).x, 100, 0.05f);
    EXPECT_LT(midway, 100 - 600);
}

TEST_F(SelectionScreen, OnlyScreensOneAndTwoCanBeShownButEveryRequestPlaysTheMenuSound) {
    LevelSelect& select = Build(1920, 1920);
    Frames(1);
    for (int screen : {3, 0, -1}) {
        // The sound of the previous request is stopped first, so IsPlaying proves that this
        // request started it again.
        StopMenuSound();
        select.ChangeToScreen(screen);
        EXPECT_EQ(select.shownScreen, 1) << screen;
        EXPECT_TRUE(IsPlaying("Menu")) << screen;
    }
    select.ChangeToScreen(2);
    Frames(60);
    StopMenuSound();
    // Asking for the screen already shown moves nothing but still plays the sound.
    select.ChangeToScreen(2);
    EXPECT_EQ(select.shownScreen, 2);
    EXPECT_TRUE(IsPlaying("Menu"));
    EXPECT_FLOAT_EQ(At(select.canvas2).x, 100);
}

TEST_F(SelectionScreen, ACanvasFollowsTheSelectorAndIsKeptInThePlane) {
    LevelSelect& select = Build(1920, 1920);
    Frames(1);
    // The depth of 7 must not reach the canvas: x and y follow the selector while z stays 0.
    select.gameObject().SetPosition({300, 80, 7});
    Frames(60);
    EXPECT_FLOAT_EQ(At(select.canvas1).x, 300);
    EXPECT_FLOAT_EQ(At(select.canvas1).y, 80);
    EXPECT_FLOAT_EQ(At(select.canvas1).z, 0);
}

}  // namespace
