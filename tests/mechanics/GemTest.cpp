/*
 * Tests picking up a gem: who can do it, what it sets off, and that it happens once. The fixture
 * puts a trigger gem at the origin and a test moves a tagged body into it; the contact marks the
 * gem as picked up, fires its animator trigger, plays a sound and gives the gem to the body's
 * player, if there is one. Removal is a separate step that the gem's animation asks for by name,
 * so a picked-up gem stays in the scene during these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "fixtures/EngineFixture.h"
#include "mechanics/Gem.h"
#include "mechanics/MechanicsTypes.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"

namespace {

constexpr float kStep = 0.02f;

// Counts exact matches, so a trigger fired twice shows up as 2 where a mere search would hide it.
long Count(const std::vector<std::string>& history, const std::string& name) {
    return std::count(history.begin(), history.end(), name);
}

class GemPickup : public testing_support::EngineFixture {
protected:
    GemPickup() {
        sound_test::PlaceSoundService(engine(), {sound_test::MakeSound("MainTheme", true, 0.5f, true),
                                                 sound_test::MakeSound("GemPickup", false, 1.0f, false, 0.5f)});
        engine::GameObject& go = Object("Gem");
        go.AddComponent<engine::BoxCollider>().SetTrigger(true);
        animator = &go.AddComponent<engine::Animator>();
        gem = &go.AddComponent<Gem>();
    }

    // A body that overlaps the gem from its first physics step.
    engine::GameObject& Toucher(const std::string& tag, bool withPlayer, float x = 0.2f) {
        engine::GameObject& go = Object("Toucher");
        go.tag = tag;
        go.SetPosition({x, 0});
        // Without gravity the body stays where it was put, so the overlap begins and ends just
        // when a test moves it.
        go.AddComponent<engine::Rigidbody>().SetGravityScale(0);
        go.AddComponent<engine::BoxCollider>();
        // Stays null when no Player is added, and tests that run both ways must check it before
        // use.
        if (withPlayer) player = &go.AddComponent<Player>();
        return go;
    }

    bool PickupSoundPlaying() const { return AudioManager::instance->IsMusicPlaying("GemPickup"); }

    // Plain pointers to components that the engine owns. They dangle once their object is
    // destroyed, so a test that removes the gem has to watch it through an engine::Ref.
    engine::Animator* animator = nullptr;
    Gem* gem = nullptr;
    Player* player = nullptr;
};

struct TouchCase {
    const char* tag;
    bool withPlayer;
    bool picksUp;
};

class GemTouchers : public GemPickup, public testing::WithParamInterface<TouchCase> {};

TEST_P(GemTouchers, OnlyAnObjectTaggedPlayerPicksTheGemUp) {
    const TouchCase& c = GetParam();
    Toucher(c.tag, c.withPlayer);
    Frames(3, kStep);

    EXPECT_EQ(gem->IsPickedUp(), c.picksUp);
    EXPECT_EQ(Count(animator->TriggerHistory(), "isPickedUp"), c.picksUp ? 1 : 0);
    EXPECT_EQ(PickupSoundPlaying(), c.picksUp);
    if (player) {
        EXPECT_EQ(player->HasGem(), c.picksUp);
    }
    // 30 frames of 0.02 make 0.6 seconds, longer than the pickup clip runs.
    Frames(30, kStep);
    EXPECT_FALSE(PickupSoundPlaying()) << "played once, not looped";
}

// The tag alone decides, and its case counts: "player" picks nothing up even with a Player
// component, while "Player" does without one.
INSTANTIATE_TEST_SUITE_P(Tags, GemTouchers,
                         testing::Values(TouchCase{"Player", true, true},
                                         // The gem still goes, though nobody carries it.
                                         TouchCase{"Player", false, true}, TouchCase{"player", true, false},
                                         TouchCase{"Enemy", false, false}, TouchCase{"Untagged", false, false}));

TEST_F(GemPickup, IsPickedUpOnceEvenWhenTouchedTwiceInAStepAndAgainDuringItsAnimation) {
    engine::GameObject& body = Toucher("Player", true);
    // A second collider on the same body: two contacts begin in the same step.
    body.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f});
    Frames(3, kStep);
    ASSERT_TRUE(gem->IsPickedUp());

    // Moving the body away ends the contact and moving it back begins a new one. The gem is still
    // there to be touched, since nothing here plays the end of its animation.
    body.SetPosition({5, 0});
    Frames(3, kStep);
    body.SetPosition({0.1f, 0});
    Frames(3, kStep);

    // Three contacts have begun by now, two together and at least one on the return, yet the
    // trigger has fired once.
    EXPECT_EQ(Count(animator->TriggerHistory(), "isPickedUp"), 1);
    EXPECT_TRUE(player->HasGem());
}

TEST_F(GemPickup, TheEndOfItsAnimationRemovesTheGemByName) {
    RegisterMechanicsTypes(engine().System<engine::TypeRegistry>());
    // Taken before the call because this reference turns false when the object is destroyed, while
    // the gem pointer would be left dangling.
    engine::Ref<engine::GameObject> gemObject(gem->gameObject());
    // Called by name, so the test also fails if the entry is missing from the registered mechanics
    // types.
    EXPECT_TRUE(engine().System<engine::TypeRegistry>().Invoke(*gem, "DestroyYourself", {}));
    EXPECT_TRUE(gemObject) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(gemObject);
}

TEST_F(GemPickup, APickupWithoutASoundServiceStillMarksThePlayer) {
    engine().Destroy(AudioManager::instance->gameObject());
    // The service goes away at the end of this frame; without it the touch below would still find
    // a working instance.
    Frames(1);
    ASSERT_FALSE(AudioManager::instance);

    Toucher("Player", true);
    Frames(3, kStep);
    // Losing the sound must not cut the pickup short: both the player's mark and the animation
    // still have to come.
    EXPECT_TRUE(player->HasGem());
    EXPECT_EQ(Count(animator->TriggerHistory(), "isPickedUp"), 1);
}

}  // namespace
