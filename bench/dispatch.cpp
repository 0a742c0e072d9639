// Cost of the per-frame dispatch: the engine's frame with 10,000 ticking components (the target is at
// most 50 ns per component per frame), the scene's Update pass alone, and CustomUpdater with 10,000
// plain objects on its scaled and its real-time list. "per_object" is the time per object per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "src/core/CustomUpdater.h"

namespace {

constexpr int kObjects = 10000;

class Ticker : public eng::Component {
public:
    ENG_COMPONENT(Ticker)
    void Update() override { ++ticks; }
    long ticks = 0;
};

struct Plain : ink::ICustomUpdate {
    void CustomUpdate(float dt) override { total += dt; }
    float total = 0.0f;
};

void PerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct TickingScene {
    TickingScene() : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetQuiet(true);
        for (int i = 0; i < kObjects; ++i)
            tickers.push_back(engine.scene().CreateObject("t")->AddComponent<Ticker>());
        engine.Step();  // Start runs once, outside the measurement
    }
    eng::Engine engine;
    std::vector<Ticker*> tickers;
};

// A whole frame at 60 frames per second (fixed steps included, about one per frame).
void BM_EngineFrameWithTickingComponents(benchmark::State& state) {
    TickingScene s;
    for (auto _ : state) s.engine.Step(1.0f / 60.0f);
    if (s.tickers.front()->ticks < state.iterations())
        state.SkipWithError("Update was not called every frame");
    PerObject(state);
}
BENCHMARK(BM_EngineFrameWithTickingComponents)->Unit(benchmark::kMicrosecond);

// The Update pass alone.
void BM_SceneUpdatePass(benchmark::State& state) {
    TickingScene s;
    for (auto _ : state) s.engine.scene().RunUpdate();
    PerObject(state);
}
BENCHMARK(BM_SceneUpdatePass)->Unit(benchmark::kMicrosecond);

// CustomUpdater's scaled list, called from its frame tick.
void BM_CustomUpdaterScaledList(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    std::vector<Plain> objects(kObjects);
    auto* updater = ink::CustomUpdater::Instance();
    for (auto& o : objects) updater->Register(&o);
    engine.Step();
    for (auto _ : state) updater->Update();
    benchmark::DoNotOptimize(objects.front().total);
    PerObject(state);
}
BENCHMARK(BM_CustomUpdaterScaledList)->Unit(benchmark::kMicrosecond);

// The real-time list, driven by its routine, measured as whole frames (each reads the clock per object).
void BM_CustomUpdaterRealTimeListFrame(benchmark::State& state) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    std::vector<Plain> objects(kObjects);
    auto* updater = ink::CustomUpdater::Instance();
    for (auto& o : objects) updater->RegisterUnscaled(&o);
    engine.Step();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    if (objects.front().total <= 0.0f) state.SkipWithError("the real-time list was not called");
    PerObject(state);
}
BENCHMARK(BM_CustomUpdaterRealTimeListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
