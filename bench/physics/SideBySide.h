#pragma once
// Two pieces of work timed in one benchmark, interleaved in short rounds so that
// both see the same machine (other processes, clock speed, caches): the output
// gives each side's median per call and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Each benchmark iteration runs `perRound` calls of a, then as many of b. The counters:
// a_us and b_us (median microseconds per call over the rounds) and ratio = a / b.
template <class A, class B>
void SideBySide(benchmark::State& state, int perRound, A&& a, B&& b) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ta, tb;
    ta.reserve(1 << 16);
    tb.reserve(1 << 16);
    const auto time = [perRound](auto& work) {
        const auto begin = Clock::now();
        for (int i = 0; i < perRound; ++i) work();
        return std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / perRound;
    };
    for (auto _ : state) {
        ta.push_back(time(a));
        tb.push_back(time(b));
    }
    const double ma = Median(ta), mb = Median(tb);
    state.counters["a_us"] = ma;
    state.counters["b_us"] = mb;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

}  // namespace bench
