// The first level's landing puff as its scene file makes it: what a copy is made of,
// that copies play apart, and that each goes when its animation ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "player/DustTrail.h"
#include "player/Player.h"
#include "runner/GameTypes.h"

namespace {

using engine::GameObject;

// The scene whose player supplies the dust template.
constexpr int kFirstLevel = 4;

class LandingDust : public testing_support::EngineFixture {
protected:
    // Loads the real scene files, since the test is about what they hold. A failed ASSERT here
    // keeps the test body from running, so the body can dereference dust without checking it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadContent(engine(), (std::filesystem::path(PLATFORMER_CONTENT_DIR) / "scenes").string(), error))
            << error;
        engine().LoadSceneNow(kFirstLevel);
        Player* player = engine().FindObjectOfType<Player>();
        ASSERT_NE(player, nullptr);
        dust = player->dustTrailLanding;
        ASSERT_TRUE(dust);
    }
    engine::TemplateRef dust;
};

TEST_F(LandingDust, ACopyHasItsAnimatorAndPuffAndGoesWhenThePuffEnds) {
    GameObject& first = engine().Instantiate(*dust, {3, 1, 0});
    // Gives the first copy a head start, so the two state times compared below must differ.
    Frames(6);  // 0.1 s
    GameObject& second = engine().Instantiate(*dust, {5, 1, 0});
    // The plain references dangle once a copy is destroyed, so its end is checked through these,
    // which then test false.
    const engine::Ref<GameObject> firstRef(first), secondRef(second);

    for (GameObject* copy : {&first, &second}) {
        EXPECT_EQ(copy->name, "Dust");
        ASSERT_EQ(copy->Components().size(), 2u);
        const auto* animator = copy->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->Controller());
        EXPECT_EQ(animator->CurrentState(), "Puff");
        EXPECT_NE(copy->GetComponent<DustTrail>(), nullptr);
    }
    EXPECT_EQ(first.Position().xy(), (engine::Vec2{3, 1}));
    EXPECT_EQ(second.Position().xy(), (engine::Vec2{5, 1}));
    EXPECT_EQ(first.GetComponent<engine::Animator>()->Controller(),
              second.GetComponent<engine::Animator>()->Controller())
        << "copies share the controller";
    EXPECT_GT(first.GetComponent<engine::Animator>()->StateTime(), second.GetComponent<engine::Animator>()->StateTime())
        << "and play apart";

    // The first copy is now 6 + 14 = 20 frames old, about 0.33 s; the second is 14 frames old,
    // about 0.23 s, and must still exist.
    Frames(14);  // the first copy's puff has played its 0.3 s
    EXPECT_FALSE(firstRef) << "its end event destroys it";
    EXPECT_TRUE(secondRef);
    // Brings the second copy to 20 frames as well.
    Frames(6);
    EXPECT_FALSE(secondRef);
}

}  // namespace
