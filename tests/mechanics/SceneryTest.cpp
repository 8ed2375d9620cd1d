/*
 * Exercises the parts of a level that react to the player or run by themselves: crumbling
 * platforms, see-through areas, backgrounds, shadow masks and spawners. Each test builds its
 * object in the shared mechanics scene, advances time and reads the outcome from a component.
 * Steps drives what depends on physics or fixed time, while Frames drives what follows the frame,
 * with an exact frame length where a timer's limit matters. Some tests add a second, incomplete
 * object to show that a missing component is tolerated.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mechanics/DisappearingPlatform.h"
#include "mechanics/MechanicsScene.h"
#include "mechanics/ObjectSpawner.h"
#include "mechanics/ScrollingBackground.h"
#include "mechanics/SecretArea.h"
#include "mechanics/ShadowHelper.h"
#include "mechanics/Spikes.h"
#include "platform/animation/AnimatorController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Template.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "platform/render/TilemapRenderer.h"

namespace {

using engine::Vec2;

class Scenery : public mechanics_testing::MechanicsScene {
protected:
    static constexpr int kPlayerLayer = 9;
    // A power of two, so adding or subtracting it repeatedly gives no rounding error: 32 frames
    // make exactly 0.5 seconds.
    static constexpr float kExact = 1.0f / 64.0f;

    // A platform 2 wide at (0, 0), half a unit thick.
    DisappearingPlatform& Platform() {
        engine::GameObject& o = StaticBox("Crumbling", {0, 0}, {2, 0.5f});
        o.AddComponent<engine::Animator>();
        auto& p = o.AddComponent<DisappearingPlatform>();
        p.playerLayer = engine::LayerMask::Of(kPlayerLayer);
        return p;
    }
    // A gravity scale of 0 lets a test send the player through an area in a straight line at
    // constant speed.
    engine::GameObject& PlayerBody(Vec2 at, float gravityScale = 1) {
        engine::GameObject& o = Body("Player", at, {0.8f, 0.8f}, BodyType::Dynamic, gravityScale);
        o.tag = "Player";
        o.SetLayer(kPlayerLayer);
        return o;
    }
    engine::GameObject& MainCamera(Vec2 at) {
        engine::GameObject& o = Marker("Main Camera", at);
        o.tag = "MainCamera";
        o.AddComponent<engine::Camera>();
        return o;
    }
    // The build function runs for each spawned copy and gives it a Spikes component, which is what
    // Spawned counts.
    static engine::TemplateRef Drop() {
        auto t = std::make_shared<engine::Template>();
        t->name = "Droplet";
        t->build = [](engine::GameObject& go) {
            go.tag = "Hazard";
            go.AddComponent<Spikes>();
        };
        return t;
    }
    // Counts the live Spikes in the whole scene, so a test that uses it must not place other ones.
    int Spawned() { return engine().CountObjectsOfType<Spikes>(); }
};

TEST_F(Scenery, APlatformCrumblesUnderWhatIsInTheBandAboveIt) {
    struct Case {
        const char* what;
        Vec2 at;
        int layer;
        bool crumbling;
    };
    // The band runs from y 0.25 to 0.75, swept 0.1 up; boxes are 0.4 tall.
    const Case cases[] = {
        {"standing on it", {0, 0.45f}, kPlayerLayer, true},
        {"at its edge", {1.3f, 0.45f}, kPlayerLayer, true},
        {"beside it", {1.45f, 0.45f}, kPlayerLayer, false},
        {"high above, within the sweep", {0, 1.0f}, kPlayerLayer, true},
        {"above the sweep", {0, 1.1f}, kPlayerLayer, false},
        {"on another layer", {0, 0.45f}, 0, false},
    };
    // The heights follow from the box's lower edge: at y 1.0 it is 1.0 - 0.2 = 0.8, below the
    // sweep's top at 0.85, while at 1.1 it is 0.9 and clear. Sideways, a box at x 1.3 has its left
    // edge at 1.0, right at the platform's edge, and still counts; at 1.45 the edge is at 1.15 and
    // does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisappearingPlatform& p = Platform();
        engine::GameObject& thing = StaticBox("Thing", c.at, {0.6f, 0.4f}, false, c.layer);
        Steps(2);
        EXPECT_EQ(Bool(p.gameObject(), "isCrumbling"), c.crumbling);
        engine().Destroy(thing);
        Steps(2);
        EXPECT_FALSE(Bool(p.gameObject(), "isCrumbling")) << "falls back once nothing is on top";
        // A new platform is made in every pass, so the old one must go or several would lie on the
        // same spot.
        engine().Destroy(p.gameObject());
        Steps(1);
    }
}

TEST_F(Scenery, APlayerLandingOnACrumblingPlatformStandsOnItWhileItCrumbles) {
    DisappearingPlatform& p = Platform();
    engine::GameObject& player = PlayerBody({0, 2});
    Steps(60);
    EXPECT_TRUE(Bool(p.gameObject(), "isCrumbling"));
    EXPECT_NEAR(Bottom(player), 0.25f, 0.03f) << "carried by the platform until its animation says otherwise";
}

TEST_F(Scenery, ASecretAreaIsSeeThroughWhileThePlayerIsInside) {
    engine::GameObject& area = StaticBox("Secret", {0, 0}, {4, 4}, true);
    auto& tiles = area.AddComponent<engine::Tilemap>();
    // Differs from both colours checked later, so an untouched colour can be told from one set on
    // entering or leaving.
    tiles.color = {0.5f, 0.8f, 1, 1};
    area.AddComponent<SecretArea>();
    engine::GameObject& stranger = Body("Stranger", {0, 0}, {0.8f, 0.8f}, BodyType::Dynamic, 0);
    Steps(5);
    EXPECT_EQ(tiles.color, (engine::Color{0.5f, 0.8f, 1, 1})) << "only the player reveals it";
    // Removed so that it does not block the player's flight through the area.
    engine().Destroy(stranger);

    engine::GameObject& player = PlayerBody({-6, 0}, 0);
    // The player's right edge starts at -5.6 and the area begins at -2, so at speed 10 it enters
    // after about 0.36 seconds, or 18 steps of 0.02. The limit of 60 steps only ends the loop if
    // nothing happens.
    Rb(player).SetVelocity({10, 0});
    bool seeThrough = false;
    for (int i = 0; i < 60 && !seeThrough; ++i) {
        Steps(1);
        seeThrough = tiles.color == engine::Color{1, 1, 1, 0.2f};
    }
    EXPECT_TRUE(seeThrough);
    // The area ends at x 2 and the player is 0.4 wide on each side, so it is fully outside from
    // 2.4; x 3 leaves a margin.
    for (int i = 0; i < 60 && player.Position().x < 3; ++i) Steps(1);
    Steps(2);
    // Leaving sets plain opaque white and does not bring back the authored colour.
    EXPECT_EQ(tiles.color, (engine::Color{1, 1, 1, 1})) << "opaque once left";
    Rb(player).SetVelocity({-10, 0});
    // Twelve steps at speed 10 cover 2.4 units, which takes the player from beyond x 3 back inside
    // the edge at 2.
    Steps(12);
    EXPECT_EQ(tiles.color, (engine::Color{1, 1, 1, 0.2f})) << "entered again";
}

TEST_F(Scenery, AParallaxBackgroundStandsAtItsStartPlusTheCameraTimesItsFactors) {
    engine::GameObject& camera = MainCamera({0, 0});
    engine::GameObject& target = Marker("Target", {10, 4});
    camera.AddComponent<engine::CameraFollow>().target = &target;
    engine::GameObject& bg = Marker("Background", {2, 1});
    // A depth other than 0, so the check on z below shows that the background rewrites it.
    bg.SetPosition({2, 1, 5});
    bg.AddComponent<engine::SpriteRenderer>();
    auto& scrolling = bg.AddComponent<ScrollingBackground>();
    scrolling.scrollSpeedX = 0.5f;
    scrolling.scrollSpeedY = 0.25f;
    Frames(2);  // the camera follows after the frame's handlers
    EXPECT_EQ(camera.Position().xy(), Vec2(10, 4));
    const engine::Vec3 p = bg.Position();
    // 2 + 10 * 0.5 = 7, and for y 1 + 4 * 0.25 = 2.
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 0);
    // In this mode the object itself moves, and its texture stays where it was.
    EXPECT_EQ(bg.GetComponent<engine::SpriteRenderer>()->GetMaterial().mainTextureOffset, Vec2(0, 0));
}

TEST_F(Scenery, AnAlwaysScrollingBackgroundMovesOnlyItsOwnTexture) {
    // Far from the origin, so a background that also followed the camera would be seen to leave
    // its place.
    MainCamera({30, 30});
    engine::GameObject& bg = Marker("Background", {2, 1});
    auto& renderer = bg.AddComponent<engine::TilemapRenderer>();
    renderer.SetSharedMaterialName("Sky");
    auto& other = Marker("OtherSky", {0, 0}).AddComponent<engine::SpriteRenderer>();
    // Both renderers name the same material, so an offset written to the shared one would show up
    // here too.
    other.SetSharedMaterialName("Sky");
    auto& scrolling = bg.AddComponent<ScrollingBackground>();
    scrolling.scrollSpeedX = 0.5f;
    scrolling.scrollSpeedY = 3;
    scrolling.isAlwaysScrolling = true;
    Marker("Bare", {0, 0}).AddComponent<ScrollingBackground>().isAlwaysScrolling = true;  // no renderer: no scroll
    Steps(101);  // the first step comes in the frame it starts
    // The result is 1.01, so the offset runs on past 1 and is not wrapped. The vertical speed of 3
    // has no effect.
    EXPECT_NEAR(renderer.GetMaterial().mainTextureOffset.x, 101 * 0.02f * 0.5f, 1e-4f);
    EXPECT_EQ(renderer.GetMaterial().mainTextureOffset.y, 0.0f);
    EXPECT_EQ(other.SharedMaterial().mainTextureOffset, Vec2(0, 0)) << "the authored material stays put";
    EXPECT_EQ(bg.Position().xy(), Vec2(2, 1));
}

TEST_F(Scenery, AShadowMaskFollowsTheAnimatedSpriteAboveIt) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Walk1", 0.1f, false, {}});
    controller->states.push_back({"Walk2", 0.1f, false, {}});
    controller->sprites = {"BatWing1", "BatWing2"};
    controller->defaultState = "Walk1";
    // The two states lead into each other without a condition, so the animation alternates for as
    // long as it runs.
    controller->transitions.push_back({"Walk1", "Walk2", "", {}, true});
    controller->transitions.push_back({"Walk2", "Walk1", "", {}, true});
    engine::GameObject& bat = Marker("Bat", {0, 0});
    // A sprite that neither state uses, so a match below can only come from the animation.
    bat.AddComponent<engine::SpriteRenderer>().sprite = "BatIdle";
    bat.AddComponent<engine::Animator>().SetController(controller);
    engine::GameObject& shadow = engine().CreateObject("Shadow", &bat);
    auto& mask = shadow.AddComponent<engine::SpriteMask>();
    shadow.AddComponent<ShadowHelper>();
    Marker("Lonely", {0, 0}).AddComponent<ShadowHelper>();  // nothing to follow: nothing happens
    Frames(1, kExact);
    Frames(1, kExact);
    EXPECT_EQ(mask.sprite, "BatWing1");
    // Together with the two frames before, this makes 8 / 64 = 0.125 seconds: past the first
    // state's 0.1, but short of the end of the second.
    Frames(6, kExact);
    EXPECT_EQ(mask.sprite, "BatWing2");
    EXPECT_EQ(bat.GetComponent<engine::SpriteRenderer>()->sprite, "BatWing2");
}

TEST_F(Scenery, ASpawnerDropsItsOvershootAndStandsStillWhilePaused) {
    engine::GameObject& o = Marker("Spawner", {3, 4});
    o.SetPosition({3, 4, 1});
    auto& spawner = o.AddComponent<ObjectSpawner>();
    spawner.objectToSpawn = Drop();
    spawner.interval = 0.5f;
    // The timer starts at 0.5 and loses 1/64 a frame, so after 32 frames it is exactly 0, and it
    // takes one more to go below.
    Frames(32, kExact);  // it starts in the first of them
    EXPECT_EQ(Spawned(), 0) << "a timer at exactly 0 is not below it";
    Frames(1, kExact);
    ASSERT_EQ(Spawned(), 1);
    const engine::GameObject& first = engine().FindObjectOfType<Spikes>()->gameObject();
    EXPECT_EQ(first.name, "Droplet");
    EXPECT_EQ(first.Position(), (engine::Vec3{3, 4, 1}));
    EXPECT_EQ(first.Rotation(), 0.0f);
    EXPECT_TRUE(first.CompareTag("Hazard"));
    // The timer restarts from the full interval. Had the overshoot of 1/64 been carried over, the
    // second spawn would already come within these 32 frames.
    Frames(32, kExact);
    EXPECT_EQ(Spawned(), 1);
    Frames(1, kExact);
    EXPECT_EQ(Spawned(), 2) << "the next spawn comes 33 frames later";

    spawner.interval = 0;
    spawner.timer = 0;
    Frames(5, kExact);
    // Each frame takes the timer below 0 and resets it to 0, so 5 frames add 5 to the 2 already
    // there.
    EXPECT_EQ(Spawned(), 7) << "with no interval, one in every frame";
    // With no time passing the timer stays at 0, which is not below 0, so even an interval of 0
    // spawns nothing.
    engine().SetTimeScale(0);
    Frames(20, kExact);
    EXPECT_EQ(Spawned(), 7) << "no time passes while paused";
    spawner.objectToSpawn = nullptr;
    engine().SetTimeScale(1);
    Frames(3, kExact);  // no template: nothing to spawn, nothing fails
    EXPECT_EQ(Spawned(), 7);
}

}  // namespace
