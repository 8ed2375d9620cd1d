// Cost of the physics room: an engine frame of a scene with N boxes patrolling
// over static ground through triggers, the same bodies stepped by bare Box2D,
// and the casts game code makes.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "physics/SideBySide.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 2.0f;  // between boxes, along x
constexpr int kBoxesPerTrigger = 10;
constexpr float kSpeed = 2.0f;
constexpr int kStepsPerLeg = 100;  // 2 s each way

float GroundWidth(int n) { return n * kSpacing + 40; }

// Walks back and forth, as the game's walkers do, and counts its contacts.
struct Patroller : engine::Behaviour {
    engine::Rigidbody* body = nullptr;
    int frames = 0;
    int contacts = 0;
    void Start() override { body = gameObject().GetComponent<engine::Rigidbody>(); }
    void Update() override {
        const float vx = (frames++ / kStepsPerLeg) % 2 ? -kSpeed : kSpeed;
        body->SetVelocity({vx, body->Velocity().y});
    }
    void OnCollisionStay(const engine::Collision&) override { ++contacts; }
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerExit(engine::Collider&) override { ++contacts; }
};

void BuildScene(engine::Engine& e, int n) {
    engine::GameObject& ground = e.CreateObject("ground");
    ground.SetPosition({GroundWidth(n) / 2 - 20, -0.5f});
    ground.AddComponent<engine::BoxCollider>().SetSize({GroundWidth(n), 1});
    for (int i = 0; i < n; ++i) {
        engine::GameObject& box = e.CreateObject("box");
        box.SetPosition({i * kSpacing, 0.5f});
        box.AddComponent<engine::Rigidbody>();
        box.AddComponent<engine::BoxCollider>();
        box.AddComponent<Patroller>();
        if (i % kBoxesPerTrigger == 0) {
            engine::GameObject& zone = e.CreateObject("zone");
            zone.SetPosition({i * kSpacing + 1, 0.5f});
            auto& c = zone.AddComponent<engine::BoxCollider>();
            c.SetTrigger(true);
        }
    }
}

// A frame as long as one physics step, so that it holds exactly the one step that
// bare Box2D takes below.
void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    BuildScene(e, n);
    e.RunFrames(10, e.FixedDeltaTime());
    for (auto _ : state) e.Step(e.FixedDeltaTime());
    state.counters["bodies"] = n;
}
BENCHMARK(BM_EngineFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

struct CountingListener : b2ContactListener {
    int events = 0;
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
};

// The same bodies in bare Box2D, patrolling the same way.
struct BareScene {
    explicit BareScene(int n) : world(b2Vec2(0, -9.81f)) {
        world.SetAllowSleeping(false);
        world.SetContactListener(&listener);
        b2BodyDef groundDef;
        groundDef.position.Set(GroundWidth(n) / 2 - 20, -0.5f);
        b2PolygonShape groundShape;
        groundShape.SetAsBox(GroundWidth(n) / 2, 0.5f);
        world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (int i = 0; i < n; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(i * kSpacing, 0.5f);
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            boxes.push_back(body);
            if (i % kBoxesPerTrigger == 0) {
                b2BodyDef zoneDef;
                zoneDef.position.Set(i * kSpacing + 1, 0.5f);
                b2FixtureDef zd;
                zd.shape = &box;
                zd.isSensor = true;
                world.CreateBody(&zoneDef)->CreateFixture(&zd);
            }
        }
        for (int i = 0; i < 10; ++i) Step();
    }
    void Step() {
        const float vx = (steps++ / kStepsPerLeg) % 2 ? -kSpeed : kSpeed;
        for (b2Body* b : boxes) b->SetLinearVelocity({vx, b->GetLinearVelocity().y});
        world.Step(0.02f, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
    }

    CountingListener listener;
    b2World world;
    std::vector<b2Body*> boxes;
    int steps = 0;
};

void BM_Box2DStep(benchmark::State& state) {
    BareScene bare(static_cast<int>(state.range(0)));
    for (auto _ : state) bare.Step();
    benchmark::DoNotOptimize(bare.listener.events);
}
BENCHMARK(BM_Box2DStep)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The two above interleaved: a_us is the engine's frame, b_us bare Box2D's step.
void BM_EngineFrameVsBox2DStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine e;
    BuildScene(e, n);
    e.RunFrames(10, e.FixedDeltaTime());
    BareScene bare(n);
    bench::SideBySide(
        state, n < 1000 ? 10 : 1, [&] { e.Step(e.FixedDeltaTime()); }, [&] { bare.Step(); });
}
BENCHMARK(BM_EngineFrameVsBox2DStep)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Casts in the 500-box scene. Each benchmark takes its origins in turn from a few a
// hair apart, so that every cast is a new question and is searched for: one repeated
// exactly in an unchanged world is answered from memory (BM_GroundTestAtEachUse).
class CastScene {
public:
    CastScene() {
        BuildScene(e_, 500);
        e_.RunFrames(10, kFrame);
    }
    engine::Engine e_;
};

constexpr int kNudges = 8;
struct Nudged {
    Vec2 at;
    int turn = 0;
    Vec2 operator()() { return {at.x + 0.001f * static_cast<float>(turn++ % kNudges), at.y}; }
};

void BM_RaycastDownOntoABox(benchmark::State& state) {
    CastScene s;
    Nudged origin{{100.3f, 5}};
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::Raycast(origin(), {0, -1}, 10));
}
BENCHMARK(BM_RaycastDownOntoABox);

void BM_RaycastFromInside(benchmark::State& state) {
    CastScene s;
    Nudged origin{{0, -0.5f}};
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::Raycast(origin(), {0, -1}, 1));
}
BENCHMARK(BM_RaycastFromInside);

void BM_RaycastMiss(benchmark::State& state) {
    CastScene s;
    Nudged origin{{100, 5}};
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::Raycast(origin(), {1, 0}, 10));
}
BENCHMARK(BM_RaycastMiss);

// The character's ground test: a flat box at the feet cast 0.1 down.
void BM_BoxCastGroundTest(benchmark::State& state) {
    CastScene s;
    Nudged origin{{101, 0.0f}};
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::BoxCast(origin(), {1, 0.5f}, 0, {0, -1}, 0.1f));
}
BENCHMARK(BM_BoxCastGroundTest);

// The character tests for ground four times a frame, each time with a new cast, in a
// world that does not change between them.
void BM_GroundTestAtEachUse(benchmark::State& state) {
    CastScene s;
    Nudged origin{{101, 0.0f}};
    for (auto _ : state) {
        const Vec2 feet = origin();
        for (int use = 0; use < 4; ++use)
            benchmark::DoNotOptimize(engine::Physics::BoxCast(feet, {1, 0.5f}, 0, {0, -1}, 0.1f));
    }
}
BENCHMARK(BM_GroundTestAtEachUse);

// The frog's look-out: a 12-wide box that overlaps several colliders.
void BM_BoxCastWide(benchmark::State& state) {
    CastScene s;
    Nudged origin{{100, 0.5f}};
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::BoxCast(origin(), {12, 1}, 0, {-1, 0}, 0.1f));
}
BENCHMARK(BM_BoxCastWide);

// A level's ground as it is built: 100 static floor segments 40 wide, with a step
// on each, on a ground layer of their own, and 100 players' worth of boxes on another.
// The casts that players and frogs make each frame: against the ground layer, and the
// frogs' look-out against the players' layer.
class GroundScene {
public:
    static constexpr int kGroundLayer = 6, kPlayerLayer = 8;
    GroundScene() {
        for (int i = 0; i < 100; ++i) {
            const float x = 40.0f * static_cast<float>(i);
            engine::GameObject& floor = e_.CreateObject("floor");
            floor.SetLayer(kGroundLayer);
            floor.SetPosition({x, -0.5f});
            floor.AddComponent<engine::BoxCollider>().SetSize({40, 1});
            engine::GameObject& step = e_.CreateObject("step");
            step.SetLayer(kGroundLayer);
            step.SetPosition({x + 10, 0.5f});
            step.AddComponent<engine::BoxCollider>().SetSize({2, 1});
            engine::GameObject& box = e_.CreateObject("box");
            box.SetLayer(kPlayerLayer);
            box.SetPosition({x + 3, 0.5f});
            box.AddComponent<engine::Rigidbody>();
            box.AddComponent<engine::BoxCollider>();
        }
        e_.RunFrames(10, kFrame);
    }
    engine::Engine e_;
};

// The same level in bare Box2D: the ground on static bodies, the boxes dynamic (where
// the engine's last step left them), each kind told apart by its filter bits.
struct BareGround {
    static constexpr std::uint16_t kGround = 1, kPlayers = 2;
    BareGround() : world(b2Vec2(0, -9.81f)) {
        const auto add = [&](b2BodyType type, b2Vec2 at, b2Vec2 half, std::uint16_t bits) {
            b2BodyDef def;
            def.type = type;
            def.position = at;
            b2PolygonShape shape;
            shape.SetAsBox(half.x, half.y);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.filter.categoryBits = bits;
            world.CreateBody(&def)->CreateFixture(&fd);
        };
        for (int i = 0; i < 100; ++i) {
            const float x = 40.0f * static_cast<float>(i);
            add(b2_staticBody, {x, -0.5f}, {20, 0.5f}, kGround);
            add(b2_staticBody, {x + 10, 0.5f}, {1, 0.5f}, kGround);
            add(b2_dynamicBody, {x + 3, 0.5f}, {0.5f, 0.5f}, kPlayers);
        }
    }
    // Box2D's nearest hit of a ray on the given filter bits, after a point query for a
    // fixture holding the origin (its ray test does not report one).
    bool Raycast(b2Vec2 from, b2Vec2 to, std::uint16_t bits) {
        struct Inside : b2QueryCallback {
            b2Vec2 p;
            std::uint16_t bits;
            bool found = false;
            bool ReportFixture(b2Fixture* f) override {
                if (!(f->GetFilterData().categoryBits & bits) || !f->TestPoint(p)) return true;
                found = true;
                return false;
            }
        } inside;
        inside.p = from;
        inside.bits = bits;
        b2AABB probe{{from.x - 1e-4f, from.y - 1e-4f}, {from.x + 1e-4f, from.y + 1e-4f}};
        world.QueryAABB(&inside, probe);
        if (inside.found) return true;
        struct Nearest : b2RayCastCallback {
            std::uint16_t bits;
            bool found = false;
            float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
                if (!(f->GetFilterData().categoryBits & bits)) return -1;
                found = true;
                return fraction;
            }
        } nearest;
        nearest.bits = bits;
        world.RayCast(&nearest, from, to);
        return nearest.found;
    }
    // The fixtures on the filter bits whose boxes meet the box: a box cast's candidates.
    int Query(b2AABB box, std::uint16_t bits) {
        struct Count : b2QueryCallback {
            std::uint16_t bits;
            int n = 0;
            bool ReportFixture(b2Fixture* f) override {
                n += (f->GetFilterData().categoryBits & bits) != 0;
                return true;
            }
        } count;
        count.bits = bits;
        world.QueryAABB(&count, box);
        return count.n;
    }
    b2World world;
};

void BM_BoxCastGroundOfALevel(benchmark::State& state) {
    GroundScene s;
    const engine::LayerMask ground = engine::LayerMask::Of(GroundScene::kGroundLayer);
    Nudged origin{{2003, 0.25f}};
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Physics::BoxCast(origin(), {1, 0.5f}, 0, {0, -1}, 0.1f, ground));
}
BENCHMARK(BM_BoxCastGroundOfALevel);

void BM_RaycastGroundOfALevel(benchmark::State& state) {
    GroundScene s;
    const engine::LayerMask ground = engine::LayerMask::Of(GroundScene::kGroundLayer);
    Nudged origin{{2003, 0.5f}};
    for (auto _ : state) {
        const Vec2 at = origin();
        benchmark::DoNotOptimize(engine::Physics::Raycast(at, {0, -1}, 1, ground));
        benchmark::DoNotOptimize(engine::Physics::Raycast(at, {1, 0}, 1, ground));
    }
}
BENCHMARK(BM_RaycastGroundOfALevel);

// A frog's look-out for the player: 12 wide, against the layer of the moving boxes.
void BM_BoxCastLookOutOfALevel(benchmark::State& state) {
    GroundScene s;
    const engine::LayerMask players = engine::LayerMask::Of(GroundScene::kPlayerLayer);
    Nudged origin{{2008, 0.5f}};
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Physics::BoxCast(origin(), {12, 1}, 0, {-1, 0}, 0.1f, players));
}
BENCHMARK(BM_BoxCastLookOutOfALevel);

// Side by side with bare Box2D in the same level, 100 casts a round: a_us is the
// engine's cast, b_us Box2D's own search for the same thing.
void BM_RaycastGroundVsBareBox2D(benchmark::State& state) {
    GroundScene s;
    BareGround bare;
    const engine::LayerMask ground = engine::LayerMask::Of(GroundScene::kGroundLayer);
    Nudged a{{2003, 0.5f}}, b{{2003, 0.5f}};
    bench::SideBySide(
        state, 100,
        [&] {
            benchmark::DoNotOptimize(engine::Physics::Raycast(a(), {0, -1}, 1, ground));
        },
        [&] {
            const Vec2 at = b();
            benchmark::DoNotOptimize(bare.Raycast({at.x, at.y}, {at.x, at.y - 1}, BareGround::kGround));
        });
}
BENCHMARK(BM_RaycastGroundVsBareBox2D)->Iterations(2000);

// b: only the candidates' query over the swept box, which the engine's cast also tests
// exactly. A cast of size from near start, distance 0.1 along direction, on one layer.
struct SweptCast {
    Vec2 start, size, direction;
    int layer;
    std::uint16_t bareCategory;
};
void BoxCastVsBareQuery(benchmark::State& state, const SweptCast& c) {
    GroundScene s;
    BareGround bare;
    const engine::LayerMask mask = engine::LayerMask::Of(c.layer);
    Nudged a{c.start}, b{c.start};
    const Vec2 half = c.size * 0.5f;
    const Vec2 swept = c.direction * 0.1f;
    bench::SideBySide(
        state, 100,
        [&] { benchmark::DoNotOptimize(engine::Physics::BoxCast(a(), c.size, 0, c.direction, 0.1f, mask)); },
        [&] {
            const Vec2 at = b();
            const Vec2 lo{at.x - half.x + std::min(swept.x, 0.0f), at.y - half.y + std::min(swept.y, 0.0f)};
            const Vec2 hi{at.x + half.x + std::max(swept.x, 0.0f), at.y + half.y + std::max(swept.y, 0.0f)};
            benchmark::DoNotOptimize(bare.Query({{lo.x, lo.y}, {hi.x, hi.y}}, c.bareCategory));
        });
}
void BM_BoxCastGroundVsBareQuery(benchmark::State& state) {
    BoxCastVsBareQuery(state, {{2003, 0.25f}, {1, 0.5f}, {0, -1}, GroundScene::kGroundLayer, BareGround::kGround});
}
BENCHMARK(BM_BoxCastGroundVsBareQuery)->Iterations(2000);

void BM_BoxCastLookOutVsBareQuery(benchmark::State& state) {
    BoxCastVsBareQuery(state, {{2008, 0.5f}, {12, 1}, {-1, 0}, GroundScene::kPlayerLayer, BareGround::kPlayers});
}
BENCHMARK(BM_BoxCastLookOutVsBareQuery)->Iterations(2000);

}  // namespace
