/*
 * Drops a droplet onto tagged blocks and checks that it splashes on "Ground" and passes through
 * the rest. A splash is recognised by the body's gravity scale turning 0, after which the droplet
 * must hang still until the splash clip's event removes its object. The last test takes the clip
 * away, so that the droplet outlives its splash and can be touched a second time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "OneShotAnimation.h"
#include "enemies/Droplet.h"
#include "enemies/EnemiesTypes.h"
#include "fixtures/EngineFixture.h"
#include "platform/animation/Animator.h"
#include "platform/binding/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using engine::Vec2;

namespace {

constexpr float kSplashLength = 0.3f;

class DropletScene : public testing_support::EngineFixture {
protected:
    DropletScene() {
        engine::Physics::SetGravity({0, -9.81f});
        RegisterEnemiesTypes(engine().System<engine::TypeRegistry>());
    }

    // The block is 0.5 high, so its top lies 0.25 above the given position: a block at -2 has its
    // top at -1.75.
    engine::GameObject& Block(Vec2 at, const std::string& tag) {
        engine::GameObject& go = Object(tag);
        go.tag = tag;
        go.SetPosition(at);
        go.AddComponent<engine::BoxCollider>().SetSize({4, 0.5f});
        return go;
    }

    Droplet& MakeDroplet(Vec2 at) {
        engine::GameObject& go = Object("Droplet");
        go.tag = "Hazard";
        go.SetPosition(at);
        go.AddComponent<engine::Rigidbody>();
        go.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f});
        // As a trigger the droplet reports contacts without being stopped by them, which lets it
        // fall through the first block to the one below.
        go.GetComponent<engine::BoxCollider>()->SetTrigger(true);
        go.AddComponent<engine::Animator>().SetController(
            enemies_testing::OneShotAnimation("groundHit", kSplashLength, "DestroyMe"));
        return go.AddComponent<Droplet>();
    }

    static engine::Rigidbody& BodyOf(Droplet& d) { return *d.gameObject().GetComponent<engine::Rigidbody>(); }
};

struct FallCase {
    const char* name;
    const char* firstTag;  // a block 2 units below the droplet; "Ground" 4 units below
    bool splashesOnFirst;
};

class DropletFall : public DropletScene, public testing::WithParamInterface<FallCase> {};

TEST_P(DropletFall, SplashesWhereItMeetsGroundAndNothingElse) {
    const FallCase& c = GetParam();
    Block({0, -2}, c.firstTag);
    Block({0, -4}, "Ground");
    Droplet& droplet = MakeDroplet({0, 0});
    // The Ref turns false once the object is gone, so it can be tested after the removal, when the
    // droplet reference must no longer be used.
    engine::Ref<engine::GameObject> object(droplet.gameObject());

    // Zero stands for "not yet splashed". That works because the droplet starts at height 0 and
    // falls, so a real splash height is negative.
    float splashedAt = 0;
    for (int frame = 0; frame < 120 && splashedAt == 0; ++frame) {
        Frames(1);
        if (BodyOf(droplet).GravityScale() == 0) splashedAt = droplet.gameObject().Position().y;
    }
    ASSERT_NE(splashedAt, 0) << "it splashed";
    EXPECT_EQ(BodyOf(droplet).Velocity(), (Vec2{0, 0}));
    // For a splash on the first block the height must lie between -2.25 and -1.65. On the lower
    // block the droplet is faster, about 0.14 units a frame, and the 0.5 below the top leaves room
    // for that.
    const float top = c.splashesOnFirst ? -1.75f : -3.75f;
    // The contact begins one step after its box reaches the block's top (0.1 below its centre).
    EXPECT_LT(splashedAt, top + 0.1f);
    EXPECT_GT(splashedAt, top - 0.5f);

    // It hangs where it splashed until its splash's event removes it.
    Frames(static_cast<int>(kSplashLength / kFrame) - 2);
    ASSERT_TRUE(object);
    EXPECT_EQ(droplet.gameObject().Position().y, splashedAt);
    Frames(4);
    EXPECT_FALSE(object);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DropletFall,
                         testing::Values(FallCase{"OnGround", "Ground", true},
                                         FallCase{"ThroughThePlayer", "Player", false},
                                         FallCase{"ThroughAHazard", "Hazard", false},
                                         FallCase{"ThroughAnUntaggedBlock", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropletScene, ASplashedDropletTouchingGroundAgainSplashesAgainAndStaysPut) {
    Block({0, -1}, "Ground");
    Droplet& droplet = MakeDroplet({0, 0});
    // Without a controller no clip runs and no event removes the droplet, yet its Animator still
    // records the triggers it is sent.
    droplet.gameObject().GetComponent<engine::Animator>()->SetController(nullptr);
    Frames(60);
    ASSERT_EQ(BodyOf(droplet).GravityScale(), 0);
    const Vec2 at = droplet.gameObject().Position().xy();

    engine::GameObject& falling = Block({0, 2}, "Ground");
    // The body makes this block fall, so it is the ground that comes to the droplet, which no
    // longer moves by itself.
    falling.AddComponent<engine::Rigidbody>();
    Frames(60);
    const auto& h = droplet.gameObject().GetComponent<engine::Animator>()->TriggerHistory();
    EXPECT_EQ(std::count(h.begin(), h.end(), std::string("groundHit")), 2);
    EXPECT_EQ(droplet.gameObject().Position().xy(), at);
}

}  // namespace
