// Cost of DelayManager::ExecuteInTime: 10,000 pending delays scheduled and fired, per delay (the
// target is at most 200 ns per delay). Each iteration schedules them all, then runs frames at 60 fps
// until every callback has run; "per_delay" is the whole cost divided by the delays.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "src/core/DelayManager.h"

namespace {

constexpr int kDelays = 10000;

void PerDelay(benchmark::State& state) {
    state.counters["per_delay"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDelays,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum class Order { Rising, Shuffled };

// spreadSeconds: the delays are spread evenly over [0, spread); 0 gives them all one length. Rising
// schedules them shortest first, Shuffled in a fixed scrambled order.
void RunDelays(benchmark::State& state, float spreadSeconds, Order order = Order::Rising) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* delays = ink::DelayManager::Instance();
    engine.Step();
    long fired = 0;
    long frames = 0;
    for (auto _ : state) {
        const long target = fired + kDelays;
        for (int i = 0; i < kDelays; ++i) {
            // 7919 is prime, so i * 7919 mod kDelays visits every slot once.
            const int slot = order == Order::Shuffled ? static_cast<int>((i * 7919LL) % kDelays) : i;
            const float t = spreadSeconds > 0.0f ? spreadSeconds * static_cast<float>(slot) / kDelays : 0.25f;
            delays->ExecuteInTime(t, [&fired] { ++fired; });
        }
        while (fired < target) {
            engine.Step(1.0f / 60.0f);
            ++frames;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    PerDelay(state);
}

void BM_DelaysSpreadOverOneSecond(benchmark::State& state) {
    RunDelays(state, 1.0f);
}
BENCHMARK(BM_DelaysSpreadOverOneSecond)->Unit(benchmark::kMillisecond);

void BM_DelaysSpreadInScrambledOrder(benchmark::State& state) {
    RunDelays(state, 1.0f, Order::Shuffled);
}
BENCHMARK(BM_DelaysSpreadInScrambledOrder)->Unit(benchmark::kMillisecond);

void BM_DelaysOfOneLength(benchmark::State& state) {
    RunDelays(state, 0.0f);
}
BENCHMARK(BM_DelaysOfOneLength)->Unit(benchmark::kMillisecond);

// Scheduling alone, then stopping them all again (a screen cancelling its delays).
void BM_DelaysScheduledAndStopped(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* delays = ink::DelayManager::Instance();
    engine.Step();
    std::vector<eng::RoutineHandle> handles(kDelays);
    for (auto _ : state) {
        for (int i = 0; i < kDelays; ++i) handles[i] = delays->ExecuteInTime(1.0f, [] {});
        for (auto h : handles) delays->StopExecuter(h);
        engine.Step(1.0f / 60.0f);
    }
    PerDelay(state);
}
BENCHMARK(BM_DelaysScheduledAndStopped)->Unit(benchmark::kMillisecond);

}  // namespace
