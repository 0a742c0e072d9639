// The whole game headless, as self-play runs it:
//  - BM_WholeMatch: from the press of the start button to the claim on the result: the wait for the
//    opponent, the countdown, the fight with two ragdolls and the hazards, the slow motion. Reports
//    how many times faster than real time it runs (realtime_x, by the wall clock; cpu_realtime_x by
//    this thread's processor time, which a busy machine does not inflate; the target is at least 100).
//    process_cpu_realtime_x counts the processor time of all the process's threads instead.
//  - BM_StartUpToMenu: a fresh engine to the end of the first frame, which is in the menu state: the
//    content registered, the data assets read and checked (caches cleared, as at launch), the main
//    scene, the first level with the player's ragdoll. The target is at most 20 ms, the mean of ten
//    starts in one process: the music and the game's pictures are made once a process, so the first
//    start pays for them (bench_startup times such a first start in a fresh process).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "src/game/AutoPlayer.h"
#include "src/game/GameManager.h"

namespace {

using bench::Saves;
using bench::StartGame;
using bench::ThreadCpuSeconds;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

// The processor time of every thread of the process (the physics' second solver thread too).
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_WholeMatch(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    double simulated = 0.0, wall = 0.0, cpu = 0.0;
    double processCpu = 0.0;
    long frames = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Saves saves("inkbrawl-bench-match");
        eng::Random::Seed(seed++);
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        if (!StartGame()) {
            state.SkipWithError("the game data does not load");
            break;
        }
        auto* player = engine->scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
        player->report = [](const std::string&) {};
        player->menuThinkSeconds = 0.0f;
        engine->Step(kFrame);
        state.ResumeTiming();

        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        const double processCpuStart = ProcessCpuSeconds();
        long matchFrames = 0;
        while (player->matchesPlayed() < 1 && matchFrames < 60 * 600) {
            engine->Step(kFrame);
            ++matchFrames;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        cpu += ThreadCpuSeconds() - cpuStart;
        processCpu += ProcessCpuSeconds() - processCpuStart;
        simulated += matchFrames * static_cast<double>(kFrame);
        frames += matchFrames;

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["cpu_realtime_x"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["process_cpu_realtime_x"] = processCpu > 0.0 ? simulated / processCpu : 0.0;
    state.counters["match_s"] =
        state.iterations() ? simulated / static_cast<double>(state.iterations()) : 0.0;
    state.counters["frame_us"] = frames ? 1e6 * wall / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpToMenu(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        Saves saves("inkbrawl-bench-match");
        eng::Resources::ClearCaches();
        state.ResumeTiming();

        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        if (!StartGame()) {
            state.SkipWithError("the game data does not load");
            break;
        }
        engine->Step(kFrame);
        if (ink::GameManager::Instance()->GameState() != ink::GameStates::Menu) {
            state.SkipWithError("the first frame is not in the menu");
            break;
        }

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
