// Contact delivery: boxes standing on a segmented floor, each telling a handler of
// its contact every step, beside bare Box2D stepping the same bodies and reading the
// same contacts' normals from its contact list.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "physics/SideBySide.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame on both sides
constexpr float kSpacing = 2.0f;
constexpr int kBoxesPerSegment = 10;
constexpr float kSegmentWidth = kSpacing * kBoxesPerSegment;

// Reads what a real handler reads: the normal and the other side's speed.
struct Standing : engine::Behaviour {
    float seen = 0;
    void OnCollisionStay(const engine::Collision& c) override { seen += c.normal.y + c.relativeVelocity.x; }
};

// A box with a behaviour that takes no contacts (a crate with a sound, say).
struct Quiet : engine::Behaviour {
    void Update() override {}
};

float SegmentCenter(int s) { return kSegmentWidth * (static_cast<float>(s) + 0.5f) - kSpacing / 2; }

// Every other box takes its contacts; the rest have a behaviour that does not.
void BuildScene(engine::Engine& e, int n) {
    for (int s = 0; s * kBoxesPerSegment < n; ++s) {
        engine::GameObject& floor = e.CreateObject("floor");
        floor.SetPosition({SegmentCenter(s), -0.5f});
        floor.AddComponent<engine::BoxCollider>().SetSize({kSegmentWidth, 1});
    }
    for (int i = 0; i < n; ++i) {
        engine::GameObject& box = e.CreateObject("box");
        box.SetPosition({static_cast<float>(i) * kSpacing, 0.5f});
        box.AddComponent<engine::Rigidbody>();
        box.AddComponent<engine::BoxCollider>();
        if (i % 2)
            box.AddComponent<Quiet>();
        else
            box.AddComponent<Standing>();
    }
}

struct BareScene {
    explicit BareScene(int n) : world(b2Vec2(0, -9.81f)) {
        world.SetAllowSleeping(false);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (int s = 0; s * kBoxesPerSegment < n; ++s) {
            b2BodyDef def;
            def.position.Set(SegmentCenter(s), -0.5f);
            b2PolygonShape floor;
            floor.SetAsBox(kSegmentWidth / 2, 0.5f);
            world.CreateBody(&def)->CreateFixture(&floor, 0);
        }
        for (int i = 0; i < n; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(static_cast<float>(i) * kSpacing, 0.5f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        for (int i = 0; i < 10; ++i) Step();
    }
    void Step() {
        world.Step(kStep, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            b2WorldManifold m;
            c->GetWorldManifold(&m);
            seen += m.normal.y;
        }
    }
    b2World world;
    float seen = 0;
};

// a_us: the engine's frame; b_us: bare Box2D's step and a walk over its contacts.
void BM_StandingContactsVsBareBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine e;
    BuildScene(e, n);
    e.RunFrames(10, kStep);
    BareScene bare(n);
    bench::SideBySide(
        state, n < 1000 ? 10 : 2, [&] { e.Step(kStep); }, [&] { bare.Step(); });
    benchmark::DoNotOptimize(bare.seen);
    state.counters["boxes"] = n;
}
BENCHMARK(BM_StandingContactsVsBareBox2D)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
