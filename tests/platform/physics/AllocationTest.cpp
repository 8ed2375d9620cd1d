// A physics step of a running scene allocates nothing once its buffers have grown.
#include <gtest/gtest.h>

#include "fixtures/AllocationCounter.h"
#include "fixtures/PhysicsScene.h"

namespace {

using engine::GameObject;
using BodyType = engine::Rigidbody::BodyType;

// Walks back and forth and counts its contacts, without allocating.
struct Walker : engine::Behaviour {
    int frames = 0;
    // One tally for all six contact and trigger callbacks, so a test can tell that contact work
    // really went on.
    int contacts = 0;
    void Update() override {
        auto* rb = gameObject().GetComponent<engine::Rigidbody>();
        // Integer division turns the walk round every 90 updates: frames 0 to 89 give +3, 90 to
        // 179 give -3. The vertical speed is passed through so that gravity still acts.
        rb->SetVelocity({(frames++ / 90) % 2 ? -3.0f : 3.0f, rb->Velocity().y});
    }
    void OnCollisionEnter(const engine::Collision&) override { ++contacts; }
    void OnCollisionStay(const engine::Collision&) override { ++contacts; }
    void OnCollisionExit(const engine::Collision&) override { ++contacts; }
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerStay(engine::Collider&) override { ++contacts; }
    void OnTriggerExit(engine::Collider&) override { ++contacts; }
};

class AllocationTest : public testing_support::PhysicsScene {};

TEST_F(AllocationTest, SteadyStepsWithContactsComingAndGoingDoNotAllocate) {
    StaticBox("ground", {0, -0.5f}, {100, 1});
    std::vector<Walker*> walkers;
    for (int i = 0; i < 20; ++i) {
        GameObject& box = Body("box", {i * 2.0f - 20, 0.5f});
        walkers.push_back(&box.AddComponent<Walker>());
        // Every fourth box gets a trigger that fills the one-unit gap to its right-hand neighbour:
        // for i = 0 it spans x -19.5 to -18.5, between the boxes at -20 and -18.
        if (i % 4 == 0) StaticBox("zone", {i * 2.0f - 19, 0.5f}, {1, 1}, true);
    }
    const auto casts = [] {
        engine::Physics::Raycast({0, 5}, {0, -1}, 10);
        engine::Physics::BoxCast({0, 5}, {12, 1}, 0, {0, -1}, 10);
    };
    Steps(400);  // two whole walks: every buffer has reached its size
    // Casting once before the count lets whatever the casts have to grow do so outside the
    // measured stretch.
    casts();
    const int before = walkers[0]->contacts;
    const long allocations = testing_support::AllocationCounter::During([&] {
        Steps(400);
        casts();
    });
    // Guards the zero below: without contacts in the counted steps, it would prove nothing about
    // them.
    EXPECT_GT(walkers[0]->contacts, before);
    EXPECT_EQ(allocations, 0);
}

// Game code that puts bodies and colliders in place every frame, between casts.
struct Mover : engine::Behaviour {
    int frames = 0;
    void Update() override {
        // x runs from 0 to 4.9 in steps of 0.1, then jumps back to 0.
        const float x = static_cast<float>(frames++ % 50) * 0.1f;
        const engine::Vec3 p = gameObject().Position();
        gameObject().SetPosition({x, p.y, p.z});
        engine::Physics::Raycast({x, 5}, {0, -1}, 10);
        // frames has already been incremented above, so the first update picks layer 8 and the
        // next layer 0. The change sits between the two casts, so the second cast meets a changed
        // scene.
        gameObject().SetLayer(frames % 2 ? 8 : 0);
        engine::Physics::BoxCast({x, 5}, {1, 1}, 0, {0, -1}, 10);
    }
};

TEST_F(AllocationTest, ObjectsPutInPlaceByGameCodeBetweenCastsDoNotAllocate) {
    StaticBox("ground", {0, -0.5f}, {100, 1});
    for (int i = 0; i < 20; ++i) {
        Body("body", {0, 2.0f + static_cast<float>(i)}, {1, 1}, BodyType::Dynamic, 0).AddComponent<Mover>();
        StaticBox("door", {0, -3.0f - static_cast<float>(i)}, {1, 1}).AddComponent<Mover>();
    }
    Steps(100);
    const long allocations = testing_support::AllocationCounter::During([&] { Steps(100); });
    EXPECT_EQ(allocations, 0);
}

}  // namespace
