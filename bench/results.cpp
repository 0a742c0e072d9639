// After the match, headless:
//  - BM_ResultScreenFirstFrame: the frame in which the result screen comes up, with its count-ups,
//    its progress bar and the currency bar: the show itself and the first engine frame after it,
//    in this thread's processor time (cpu_ms; the target is at most 2 ms).
//  - BM_CyclesResidentMemory: 200 menu -> match -> result -> menu cycles of self-play; the resident
//    memory after them against the figure after 20 (growth_pct; the target is at most 5 %).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Random.h"
#include "engine/save/SaveFiles.h"
#include "src/game/AutoPlayer.h"
#include "src/game/GameManager.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/GameOverDefault.h"

namespace {

using bench::Saves;
using bench::StartGame;
using bench::ThreadCpuSeconds;

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ResultScreenFirstFrame(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    Saves saves("inkbrawl-bench-results");
    eng::Random::Seed(1);
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    if (!StartGame()) {
        state.SkipWithError("the game data does not load");
        return;
    }
    for (int i = 0; i < 60; ++i) engine->Step(kFrame);
    auto* game = ink::GameManager::Instance();
    auto* screens = ink::ScreensManager::Instance();
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        game->ChangeGameOverState(ink::GameOverStates::GameOver);
        engine->Step(kFrame);
        cpu += ThreadCpuSeconds() - start;
        state.PauseTiming();
        if (!screens->GetCurrentScreen<ink::GameOverDefault>()) {
            state.SkipWithError("no result screen came up");
            break;
        }
        // Back to the menu, settled, for the next showing.
        screens->ShowScreen<ink::MenuCanvas>();
        for (int i = 0; i < 90; ++i) engine->Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = state.iterations() ? 1e3 * cpu / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_ResultScreenFirstFrame)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_CyclesResidentMemory(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    for (auto _ : state) {
        Saves saves("inkbrawl-bench-cycles");
        eng::Random::Seed(7);
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        if (!StartGame()) {
            state.SkipWithError("the game data does not load");
            break;
        }
        auto* player = engine->scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
        player->report = [](const std::string&) {};
        double after20 = 0.0;
        long frames = 0;
        while (player->matchesPlayed() < 200 && frames < 60L * 60 * 60 * 4) {
            engine->Step(kFrame);
            ++frames;
            if (after20 == 0.0 && player->matchesPlayed() >= 20) after20 = ResidentMiB();
        }
        const double after200 = ResidentMiB();
        state.counters["cycles"] = player->matchesPlayed();
        state.counters["rss20_mib"] = after20;
        state.counters["rss200_mib"] = after200;
        state.counters["growth_pct"] = after20 > 0.0 ? 100.0 * (after200 - after20) / after20 : 0.0;
        engine.reset();
    }
}
BENCHMARK(BM_CyclesResidentMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
