// Cost on the CPU of a burst of 50 coins flying to their counter at once, per frame: the engine's
// frame (tweens of every icon: x, y, turn and shrink; the burst's routine) plus laying out and
// batching the canvas they fly over, as a frame does. A new burst starts, outside the timing,
// whenever the last one has landed, so every timed frame has coins in the air (coins_per_frame is
// the average on screen, lower than 50 only while the last of a burst land one by one).
// Target: at most 1 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/economy/CurrencyIcons.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Ui.h"
#include "src/economy/CurrencyAnimationController.h"

namespace {

constexpr int kCoins = 50;

struct Burst {
    std::unique_ptr<eng::Engine> engine;
    eng::Canvas* canvas = nullptr;
    eng::GameObject* icons = nullptr;
    ink::CurrencyAnimationController* controller = nullptr;
    std::shared_ptr<ink::CurrencyAnimationSettings> settings =
        std::make_shared<ink::CurrencyAnimationSettings>();

    Burst() {
        eng::Log::SetQuiet(true);
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        eng::Input::MutableState().screenSize = {720, 1280};
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({720, 1280});
        ink::RegisterCurrencyIcons();
        eng::Scene& s = engine->scene();
        canvas = s.CreateObject("Canvas")->AddComponent<eng::Canvas>();
        icons = s.CreateObject("Icons", &canvas->transform());
        eng::RectTransform::Of(*icons).Stretch();
        auto* counter =
            ink::BuildCurrencyImage(s, &canvas->transform(), ink::CurrencyType::Coins, {112, 112});
        eng::RectTransform::Of(counter->gameObject()).Place({0, 1}, {120, -150}, {112, 112});
        controller = canvas->gameObject().AddComponent<ink::CurrencyAnimationController>();
        controller->spawnCurrencyRoot = icons;
        controller->targetCurrencyPoint = &counter->gameObject();

        settings->CurrencyTemplate = ink::CurrencyIconTemplatePath(ink::CurrencyType::Coins);
        settings->CurrencyObjectsCount = kCoins;
        settings->SpreadOutRadius = 90;
        settings->SpreadOutRotation = 35;
        settings->SpreadOutDuration = 0.35f;
        settings->SpreadOutCurve = eng::Ease::OutCubic;
        settings->DelayBeforePush = 0.4f;
        // Departures a frame apart (a wait of 0 lasts one frame): all 50 are in the air together.
        settings->DelayBetweenPushObjects = 0.0f;
        settings->PushDuration = 1.5f;
        settings->PushObjectRotation = 200;
        settings->XTransformCurve = eng::Ease::InOutSine;
        settings->YTransformCurve = eng::Ease::InQuad;
        settings->ScaleCurve = eng::Curve::Smooth({{0, 0}, {0.7f, 0.2f}, {1, 1}});
        settings->TargetInteractScale = 1.25f;
        settings->TargetInteractDuration = 0.18f;
        settings->TargetInteractCurve = eng::Curve::Linear({{0, 0}, {0.35f, 1}, {1, 0}});
        engine->Step();
    }
    ~Burst() { engine.reset(); }

    void Start() {
        ink::CurrencyAnimationSpawnInfo spawn;
        spawn.SpawnPosition = {360, 500, 0};
        controller->Play(spawn, settings, nullptr, nullptr);
    }
    int flying() const { return icons->transform().childCount(); }
};

void BM_FiftyCoinsFlying(benchmark::State& state) {
    Burst burst;
    eng::DrawList2D list;
    long frames = 0, coins = 0;
    for (auto _ : state) {
        if (burst.flying() == 0) {
            state.PauseTiming();
            burst.Start();
            burst.engine->Step();
            state.ResumeTiming();
        }
        burst.engine->Step();
        eng::LayoutRebuilder::ForceRebuild(burst.canvas->rectTransform());
        eng::Overlay2D::Build(list, {720, 1280});
        benchmark::DoNotOptimize(list.vertices.data());
        ++frames;
        coins += burst.flying();
    }
    state.counters["coins_per_frame"] = frames ? double(coins) / double(frames) : 0.0;
}
BENCHMARK(BM_FiftyCoinsFlying)->Unit(benchmark::kMicrosecond);

}  // namespace
