// A frame of each boss arena at its busiest (world 1's boss charging, world 2's
// phase-2 waves in flight, world 3's volleys of scream waves) beside bare Box2D
// stepping the same bodies at the same velocities; and a frame of 1,000 sequences
// waiting out a countdown beside 1,000 per-frame handlers counting the same down.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "bosses/ContraptionBoss.h"
#include "bosses/MossBoss.h"
#include "bosses/MossBossSecondPhase.h"
#include "bosses/ScreamWave.h"
#include "bosses/WorldThreeBoss.h"
#include "physics/SideBySide.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "runner/GameTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A boss level of the bundled content, its fight brought to its busiest.
struct Arena {
    explicit Arena(int world) {
        ok = LoadContent(engine, PLATFORMER_CONTENT_DIR "/scenes", error);
        if (!ok) return;
        engine.LoadSceneNow(world == 1 ? 13 : world == 2 ? 24 : 35);
        Frames(60);
        if (world == 1) {
            engine.FindObjectOfType<ContraptionBoss>()->Activate();
            Frames(100);  // charging
        } else if (world == 2) {
            MossBoss* boss = engine.FindObjectOfType<MossBoss>();
            boss->lives = 1;  // phase 2
            boss->Activate();
            Frames(200);  // the intro, then waves in flight
        } else {
            engine.FindObjectOfType<WorldThreeBoss>()->Activate();
            Frames(330);  // intro, idle and sweep done: the volley
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    int Count() const {
        return engine.CountObjectsOfType<MossBossSecondPhase>() + engine.CountObjectsOfType<ScreamWave>();
    }

    engine::Engine engine;
    std::string error;
    bool ok = false;
};

// The arena's colliders as bare Box2D bodies; moving ones keep the velocity they had.
struct BareArena {
    explicit BareArena(const engine::Engine& e) : world({0, -9.81f}) {
        world.SetAllowSleeping(false);
        e.ForEachObjectOfType<engine::BoxCollider>([&](engine::BoxCollider& box) {
            const engine::Rigidbody* body = box.gameObject().GetComponent<engine::Rigidbody>();
            b2BodyDef def;
            def.type = body ? b2_dynamicBody : b2_staticBody;
            def.fixedRotation = true;
            const engine::Vec3 at = box.gameObject().Position();
            def.position.Set(at.x, at.y);
            if (body) def.gravityScale = body->GravityScale();
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(box.Size().x / 2, box.Size().y / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.isSensor = box.IsTrigger();
            b->CreateFixture(&fd);
            if (body) moving.push_back({b, {body->Velocity().x, body->Velocity().y}});
        });
    }
    void Step() {
        for (auto& [b, v] : moving) b->SetLinearVelocity(v);
        world.Step(kFrame, 8, 3);
    }

    b2World world;
    std::vector<std::pair<b2Body*, b2Vec2>> moving;
};

void BM_ArenaFrameVsBareBox2D(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    if (!arena.ok) return state.SkipWithError(arena.error.c_str());
    BareArena bare(arena.engine);
    state.counters["shots_in_flight"] = arena.Count();
    bench::SideBySide(
        state, 10, [&] { arena.engine.Step(kFrame); }, [&] { bare.Step(); });
    state.counters["bodies"] = static_cast<double>(bare.world.GetBodyCount());
}
BENCHMARK(BM_ArenaFrameVsBareBox2D)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// ---- sequences against per-frame handlers

struct Waiter : engine::Behaviour {
    engine::Sequence Countdown(float seconds) {
        for (float left = seconds; left > 0; left -= engine::Time::DeltaTime()) co_await engine::NextFrame();
    }
    engine::Sequence Sleep(float seconds) { co_await engine::WaitForSeconds(seconds); }
};

struct Counter : engine::Behaviour {
    float left = 1e9f;
    void Update() override {
        if (left > 0) left -= engine::Time::DeltaTime();
    }
};

constexpr int kCount = 1000;
constexpr float kLong = 1e6f;  // never ends while measured

void BM_WaitingSequencesVsHandlers(benchmark::State& state) {
    const bool sleeping = state.range(0) == 1;
    engine::Engine sequences;
    for (int i = 0; i < kCount; ++i) {
        auto& w = sequences.CreateObject("Waiter").AddComponent<Waiter>();
        w.StartSequence(sleeping ? w.Sleep(kLong) : w.Countdown(kLong));
    }
    engine::Engine handlers;
    for (int i = 0; i < kCount; ++i) handlers.CreateObject("Counter").AddComponent<Counter>();
    sequences.Step(kFrame);
    handlers.Step(kFrame);
    bench::SideBySide(
        state, 20, [&] { sequences.Step(kFrame); }, [&] { handlers.Step(kFrame); });
    state.counters["running"] = static_cast<double>(sequences.RunningSequenceCount());
}
// 0: each sequence resumes every frame to count down; 1: each waits scaled seconds.
BENCHMARK(BM_WaitingSequencesVsHandlers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
