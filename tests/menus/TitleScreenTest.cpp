/*
 * Tests the title screen's blinking prompt and sound playback, and the canvas switch of the
 * NewAbility notice. Objects are created between the fixture's Place and Placed calls, then the
 * engine is stepped with a chosen frame time. Blinking is compared as a string with one character
 * per frame, so both the phase and the length of each stretch are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/MenuFixture.h"
#include "menus/NewAbility.h"
#include "menus/TitleScreen.h"

namespace {

class Title : public menu_test::MenuFixture {
protected:
    TitleScreen& PlaceTitle(float blinkTime, bool withPrompt = true) {
        Place();
        auto& title = engine().CreateObject("Title").AddComponent<TitleScreen>();
        title.blinkTime = blinkTime;
        // Blink dereferences the prompt, so it may only be used on a title placed with one.
        if (withPrompt) title.buttonToBlink = Widget<engine::Text>("Prompt");
        Placed();
        return title;
    }

    // "1" for each frame the prompt is shown, "0" when hidden.
    std::string Blink(TitleScreen& title, int frames, float dt) {
        std::string shown;
        for (int i = 0; i < frames; ++i) {
            engine().Step(dt);
            shown += title.buttonToBlink->IsShown() ? '1' : '0';
        }
        return shown;
    }
};

struct BlinkCase {
    const char* name;
    float blinkTime;
    float dt;
    const char* frames;
};

class BlinkCases : public Title, public testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkCases, ThePromptIsHiddenFirstAndTogglesOnceTheTimerIsBelowZero) {
    const BlinkCase& c = GetParam();
    TitleScreen& title = PlaceTitle(c.blinkTime);
    EXPECT_EQ(Blink(title, static_cast<int>(std::string(c.frames).size()), c.dt), c.frames);
}

// With 0.55 and steps of 0.1 the timer is still 0.05 after five frames and falls below zero on the
// sixth, which shows the prompt and restarts the timer. With 0.5 and 0.25 it is exactly zero after
// two frames, so the toggle waits for the third.
INSTANTIATE_TEST_SUITE_P(Timings, BlinkCases,
                         testing::Values(BlinkCase{"PhasesOfSixFrames", 0.55f, 0.1f, "00000111111000000111111"},
                                         BlinkCase{"ExactlyZeroDoesNotToggle", 0.5f, 0.25f, "0011100011"},
                                         BlinkCase{"ZeroBlinkTimeTogglesEveryFrame", 0.0f, 0.1f, "101010"},
                                         BlinkCase{"NegativeBlinkTimeTogglesEveryFrame", -1.0f, 0.1f, "101010"}),
                         [](const testing::TestParamInfo<BlinkCase>& info) { return std::string(info.param.name); });

TEST_F(Title, ThePromptStopsBlinkingWhileTimeIsStopped) {
    TitleScreen& title = PlaceTitle(0.5f);
    engine().SetTimeScale(0);
    EXPECT_EQ(Blink(title, 100, 0.1f), std::string(100, '0'));
}

TEST_F(Title, WithoutAPromptTheTimerAndThePhaseStillRun) {
    TitleScreen& title = PlaceTitle(0.5f, false);
    // The third step takes the timer from 0 to -0.25, which flips the phase and sets the timer
    // back to the full 0.5.
    Frames(3, 0.25f);
    EXPECT_TRUE(title.isShowing);
    EXPECT_FLOAT_EQ(title.timer, 0.5f);
}

TEST_F(Title, PlaySoundPlaysTheNamedSoundOnceAndAnUnknownNameOnlyWarns) {
    TitleScreen& title = PlaceTitle(0.5f);
    title.PlaySound("JumpSound");
    EXPECT_TRUE(IsPlaying("JumpSound"));
    EXPECT_FALSE(Entry("JumpSound").source->loop);
    title.PlaySound("Nothing");
    EXPECT_TRUE(TheLog().Contains(engine::Log::Level::Warning, "The sound: Nothing cannot be found!"));
}

TEST_F(Title, TheNoticeHidesAndShowsItsOwnCanvas) {
    Place();
    engine::GameObject& go = engine().CreateObject("Notice");
    auto& canvas = go.AddComponent<engine::Canvas>();
    auto& notice = go.AddComponent<NewAbility>();
    Placed();
    Frames(1);
    // The argument is the wanted visibility, despite the method's name: false hides the canvas and
    // true shows it.
    notice.DisableCanvas(false);
    EXPECT_FALSE(canvas.IsShown());
    notice.DisableCanvas(true);
    EXPECT_TRUE(canvas.IsShown());
}

}  // namespace
