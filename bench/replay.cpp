// What recording costs a headless match (every run records, so that a crash leaves a replay):
//  - BM_RecordedMatch: a whole match as self-play plays it (start button to result claim), with the
//    input wrapped by the recorder and the fingerprints taken once a simulated second. The recorder's
//    own work (its input wrapper and the fingerprint system) is timed call by call and reported as a
//    share of the match's time (recording_pct; the target is at most 1 %).
//  - BM_Fingerprint: one fingerprint of the fight's scene (every rigid body's pose hashed).
#include "src/game/Replay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "src/core/SelfPlayTap.h"
#include "src/game/AutoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The recorder's input wrapper, timed.
class TimedInput final : public eng::InputSource, public eng::Finger {
public:
    TimedInput(std::unique_ptr<ink::RecordingInput> inner, double& spent)
        : inner_(std::move(inner)), spent_(spent) {}
    void Poll(eng::InputState& state, long frame) override {
        const auto start = Clock::now();
        inner_->Poll(state, frame);
        spent_ += Seconds(Clock::now() - start);
    }
    void Press(glm::vec2 p) override { inner_->Press(p); }
    void Move(glm::vec2 p) override { inner_->Move(p); }
    void Release() override { inner_->Release(); }
    bool idle() const override { return inner_->idle(); }

private:
    std::unique_ptr<ink::RecordingInput> inner_;
    double& spent_;
};

// The fingerprint system, timed.
class TimedFingerprints final : public eng::System {
public:
    TimedFingerprints(ink::Recorder& recorder, double& spent)
        : inner_(std::make_unique<ink::FingerprintSystem>(&recorder, nullptr)), spent_(spent) {}
    void FixedStep(float dt) override {
        const auto start = Clock::now();
        inner_->FixedStep(dt);
        spent_ += Seconds(Clock::now() - start);
    }

private:
    std::unique_ptr<ink::FingerprintSystem> inner_;
    double& spent_;
};

void BM_RecordedMatch(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    double wall = 0.0, recording = 0.0, simulated = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Saves saves("inkbrawl-bench-replay");
        eng::Random::Seed(seed);
        ink::SelfPlayTap::Seed(seed++);
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        auto recorder = std::make_unique<ink::Recorder>();
        recorder->Header({});
        engine->SetInputSource(std::make_unique<TimedInput>(
            std::make_unique<ink::RecordingInput>(std::make_unique<eng::ScriptedInput>(), *recorder),
            recording));
        engine->AddSystem<TimedFingerprints>(*recorder, recording);
        ink::ObserveOutsideInput(recorder.get());
        if (!bench::StartGame()) {
            state.SkipWithError("the game data does not load");
            break;
        }
        auto* player = engine->scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
        player->report = [](const std::string&) {};
        player->menuThinkSeconds = 0.0f;
        engine->Step(kFrame);
        state.ResumeTiming();

        const auto start = Clock::now();
        long frames = 0;
        while (player->matchesPlayed() < 1 && frames < 60 * 600) {
            engine->Step(kFrame);
            ++frames;
        }
        wall += Seconds(Clock::now() - start);
        simulated += frames * static_cast<double>(kFrame);

        state.PauseTiming();
        ink::ObserveOutsideInput(nullptr);
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["recording_pct"] = wall > 0.0 ? 100.0 * recording / wall : 0.0;
    state.counters["recording_us_per_match"] =
        state.iterations() ? 1e6 * recording / static_cast<double>(state.iterations()) : 0.0;
    state.counters["match_s"] =
        state.iterations() ? simulated / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_RecordedMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Fingerprint(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    bench::Saves saves("inkbrawl-bench-replay-print");
    eng::Random::Seed(1);
    ink::SelfPlayTap::Seed(1);
    auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
    if (!bench::StartGame()) {
        state.SkipWithError("the game data does not load");
        return;
    }
    auto* player = engine->scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
    player->report = [](const std::string&) {};
    player->menuThinkSeconds = 0.0f;
    // Into the fight: both fighters' ragdolls stand in the scene.
    for (int i = 0; i < 60 * 12; ++i) engine->Step(kFrame);
    for (auto _ : state) benchmark::DoNotOptimize(ink::FingerprintBodies(engine->scene()));
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMicrosecond);

}  // namespace
