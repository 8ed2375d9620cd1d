/*
 * Checks a bounce block: the force it reports, and the animator triggers, sound and log line that
 * its bounce and reveal produce. The fixture places a sound service and registers the mechanics
 * types before a test builds its block, so entry points can be invoked by name through the type
 * registry. Effects are then read back from the animator's trigger history, the audio manager and
 * the engine log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundServiceScene.h"
#include "fixtures/EngineFixture.h"
#include "mechanics/BounceBlock.h"
#include "mechanics/MechanicsTypes.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

using Triggers = std::vector<std::string>;

class Block : public testing_support::EngineFixture {
protected:
    Block() {
        sound_test::PlaceSoundService(engine(), {sound_test::MakeSound("MainTheme", true, 0.5f, true),
                                                 sound_test::MakeSound("Boing", false, 1.0f, false, 0.5f)});
        RegisterMechanicsTypes(engine().System<engine::TypeRegistry>());
    }

    BounceBlock& Make(float force, bool active = true) {
        engine::GameObject& go = Object("Bouncer");
        // The active state is set before the components are added, so a block made inactive has no
        // chance to start until the test activates its object.
        go.SetActive(active);
        go.AddComponent<engine::Animator>();
        auto& block = go.AddComponent<BounceBlock>();
        block.bounceForce = force;
        return block;
    }

    static Triggers History(BounceBlock& block) {
        return block.gameObject().GetComponent<engine::Animator>()->TriggerHistory();
    }
    bool Call(BounceBlock& block, const char* entry) {
        // Going through the registry by name also tests the registration: Invoke returns false,
        // and the caller's ASSERT_TRUE fails, if the entry is not known.
        return engine().System<engine::TypeRegistry>().Invoke(block, entry, {});
    }
    bool BoingPlaying() const { return AudioManager::instance->IsMusicPlaying("Boing"); }
};

TEST_F(Block, GivesItsForceWithoutAnySideEffect) {
    BounceBlock& block = Make(1250.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(block.GetForce(), 1250.0f);
    EXPECT_TRUE(History(block).empty());
    EXPECT_FALSE(BoingPlaying());
}

TEST_F(Block, BounceAnimatesAndPlaysTheSpringSound) {
    BounceBlock& block = Make(900.0f);
    Frames(1);
    ASSERT_TRUE(Call(block, "Bounce"));
    EXPECT_EQ(History(block), Triggers{"isBouncing"});
    EXPECT_TRUE(BoingPlaying());
    EXPECT_FALSE(engine().GetLog().Contains("Bounce block revealed"));
    // Forty frames outlast the clip, so a sound that is still playing here would have to be
    // looping.
    Frames(40);
    EXPECT_FALSE(BoingPlaying()) << "played once, not looped";
}

TEST_F(Block, EveryRevealLogsAndAnimatesAgainEvenBeforeTheBlockHasStarted) {
    // A block waiting unseen on an inactive object has not started yet.
    BounceBlock& block = Make(900.0f, false);
    ASSERT_TRUE(Call(block, "Reveal"));
    block.gameObject().SetActive(true);
    Frames(1);
    ASSERT_TRUE(Call(block, "Reveal"));

    EXPECT_EQ(engine().GetLog().Count("Bounce block revealed"), 2u);
    EXPECT_TRUE(engine().GetLog().Contains(engine::Log::Level::Info, "Bounce block revealed"));
    EXPECT_EQ(History(block), (Triggers{"isRevealed", "isRevealed"}));
    EXPECT_FALSE(BoingPlaying());
}

TEST_F(Block, BouncingWithoutASoundServiceStillAnimates) {
    engine().Destroy(AudioManager::instance->gameObject());
    BounceBlock& block = Make(900.0f);
    Frames(1);
    // Destruction takes effect at the end of a frame, which is why a frame runs between Destroy
    // and this check. The assertion proves that Bounce really meets an empty instance.
    ASSERT_FALSE(AudioManager::instance);
    block.Bounce();
    EXPECT_EQ(History(block), Triggers{"isBouncing"});
}

}  // namespace
