/*
 * Exercises camera shake and particle effects through a running engine. In the shake tests a
 * source emits impulses, the system records them and turns them into a camera offset as frames
 * pass, and the camera adds that offset to the place it shows from. The particle test drives one
 * effect through play, stop, disabling and destruction, and compares the events a listener hears
 * with an exact list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleEffects.h"
#include "platform/shake/CameraShakeSource.h"
#include "platform/shake/CameraShakeSystem.h"

using namespace engine;

namespace {

class CameraShakeTest : public testing_support::EngineFixture {
protected:
    // Both members are initialised after the base class is constructed, so engine() is ready for
    // them; source follows shakes in declaration order.
    CameraShakeSystem& shakes = engine().System<CameraShakeSystem>();
    CameraShakeSource& source = Object("Boss").AddComponent<CameraShakeSource>();
};

TEST_F(CameraShakeTest, EachImpulseIsKeptWithItsFramePositionVelocityAndSource) {
    source.defaultVelocity = {0, -2, 0};
    Frames(3);
    // Without a velocity argument the source's defaultVelocity is used; the next call passes its
    // own and overrides it.
    source.GenerateImpulseAt({4, 5, 0});
    source.GenerateImpulseAt({1, 1, 0}, {3, 0, 0});
    ASSERT_EQ(shakes.EmittedCount(), 2u);
    // Recent counts back from the newest: 0 is the second impulse, 1 the one before it.
    const CameraShakeSystem::Impulse& last = shakes.Recent(0);
    EXPECT_EQ(last.velocity.x, 3.0f);
    const CameraShakeSystem::Impulse& first = shakes.Recent(1);
    EXPECT_EQ(first.frame, 3u);
    EXPECT_EQ(first.position.x, 4.0f);
    EXPECT_EQ(first.velocity.y, -2.0f);
    // The record holds a handle rather than a pointer, and Resolve leads back to the component.
    EXPECT_EQ(Object::Resolve(first.source), &source);
}

TEST_F(CameraShakeTest, TheCameraOffsetFollowsTheKickAndSettlesBack) {
    source.GenerateImpulseAt({0, 0, 0});
    Frames(1);
    EXPECT_LT(shakes.CameraOffset().y, 0.0f);  // the default velocity points down
    Frames(120);
    EXPECT_NEAR(shakes.CameraOffset().y, 0.0f, 1e-4f);
}

TEST_F(CameraShakeTest, TheMainCameraShowsFromItsShakenPlaceWhileItsPositionStays) {
    GameObject& cameraObject = Object("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.SetPosition({2, 3, -10});
    cameraObject.AddComponent<Camera>();
    Camera* camera = Camera::Main(engine());
    ASSERT_NE(camera, nullptr);
    source.GenerateImpulseAt({0, 0, 0});
    Frames(1);
    EXPECT_EQ(camera->Position().y, 3.0f);
    // Exact equality is meant: the view is the unshaken position plus the current offset, with
    // nothing else mixed in.
    EXPECT_EQ(camera->ViewPosition().y, 3.0f + shakes.CameraOffset().y);
    EXPECT_LT(camera->ViewPosition().y, 3.0f);
    Frames(120);
    EXPECT_NEAR(camera->ViewPosition().y, 3.0f, 1e-4f);
}

TEST_F(CameraShakeTest, EndlessShakingKeepsABoundedRecordAndAListenerHearsEveryOne) {
    int heard = 0;
    // The comparison yields 0 or 1, so an impulse reported with another source would leave the
    // count short of 1000.
    shakes.SetListener([&](const CameraShakeSource& s, const CameraShakeSystem::Impulse&) { heard += &s == &source; });
    for (int i = 0; i < 1000; ++i) {
        source.GenerateImpulseAt({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(heard, 1000);
    EXPECT_EQ(shakes.KeptCount(), CameraShakeSystem::kKeptImpulses);
    // The last round has i = 999, so once the record is full it is older impulses that make way
    // for new ones.
    EXPECT_EQ(shakes.Recent(0).position.x, 999.0f);
}

TEST(ParticleEffectTest, PlaysStopsCountsRequestsAndStopsWhenSwitchedOffOrDestroyed) {
    Engine engine;
    std::vector<std::string> heard;
    engine.System<ParticleEffects>().SetListener([&](const ParticleEffect& e, ParticleEffects::Event ev) {
        heard.push_back(e.gameObject().name + (ev == ParticleEffects::Event::Played ? " played" : " stopped"));
    });
    GameObject& go = engine.CreateObject("Rocks");
    auto& rocks = go.AddComponent<ParticleEffect>();
    rocks.Play();
    rocks.Play();
    EXPECT_TRUE(rocks.IsPlaying());
    EXPECT_EQ(rocks.PlayCount(), 2);
    rocks.Stop();
    // Stopping what is already stopped sends no event, whereas the repeated Play above does send
    // one.
    rocks.Stop();
    EXPECT_FALSE(rocks.IsPlaying());
    rocks.Play();
    rocks.SetEnabled(false);
    EXPECT_FALSE(rocks.IsPlaying());
    rocks.Play();  // switched off: nothing
    // Two plays at the start and one after the stop; the request made while disabled is not
    // counted.
    EXPECT_EQ(rocks.PlayCount(), 3);
    rocks.SetEnabled(true);
    rocks.Play();
    engine.Destroy(go);
    // The effect is still playing when its object is destroyed, and the list is compared after
    // this step, so its last "stopped" comes from the destruction.
    engine.Step(1.0f / 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"Rocks played", "Rocks played", "Rocks stopped", "Rocks played",
                                               "Rocks stopped", "Rocks played", "Rocks stopped"}));
}

}  // namespace
