// Cost of the frame loop and of scene-wide searches as the scene grows.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

using engine::Behaviour;
using engine::Engine;

struct Idle : Behaviour {};  // no handlers: never enters the call lists

struct Ticking : Behaviour {
    int ticks = 0;
    // DoNotOptimize keeps the increment from being optimised away, so each handler call does a
    // little real work.
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct Wanted : Behaviour {};

// Gives every behaviour an object of its own, so objects and behaviours grow together with the
// count.
template <class T>
void FillScene(Engine& e, int count) {
    for (int i = 0; i < count; ++i) e.CreateObject("o").AddComponent<T>();
}

template <class T>
void BM_Frame(benchmark::State& state) {
    Engine e;
    FillScene<T>(e, static_cast<int>(state.range(0)));
    // Stepped once before the timed loop, so that first-frame work stays out of the measurement.
    e.Step(1.0f / 60.0f);  // starts
    for (auto _ : state) e.Step(1.0f / 60.0f);
    // The rate is behaviours times iterations over elapsed time, and kInvert turns it into seconds
    // per behaviour: 1,000 behaviours in a 10 us frame give 1e8 per second, hence 10 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame<Idle>)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Frame<Ticking>)->Arg(100)->Arg(1000)->Arg(10000);

// The one wanted behaviour is created last, behind the whole scene.
void BM_FindObjectOfType(benchmark::State& state) {
    Engine e;
    FillScene<Ticking>(e, static_cast<int>(state.range(0)));
    e.CreateObject("wanted").AddComponent<Wanted>();
    for (auto _ : state) benchmark::DoNotOptimize(e.FindObjectOfType<Wanted>());
}
BENCHMARK(BM_FindObjectOfType)->Arg(100)->Arg(1000)->Arg(10000);

void BM_CountObjectsOfType(benchmark::State& state) {
    Engine e;
    FillScene<Ticking>(e, static_cast<int>(state.range(0)));
    // Three matches at every scene size, so only the number of non-matching Ticking objects varies
    // between runs.
    for (int i = 0; i < 3; ++i) e.CreateObject("wanted").AddComponent<Wanted>();
    for (auto _ : state) benchmark::DoNotOptimize(e.CountObjectsOfType<Wanted>());
}
BENCHMARK(BM_CountObjectsOfType)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
