// Cost of scoring a drawn stroke: against one open template, one closed template with free
// direction (every start point, both ways round), and 64 templates on 1, 4 and 8 threads, back
// to back and after a pause.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "src/drawing/gesture/GestureGeometry.h"
#include "src/drawing/gesture/Recognizer.h"

namespace {

using ink::GestureData;
using ink::GestureLine;
using ink::GesturePattern;

std::vector<glm::vec2> Hook() {
    return {{60, 100}, {60, 35}, {57, 20}, {50, 9}, {40, 3}, {28, 3}, {18, 9}, {12, 20}};
}

std::vector<glm::vec2> Circle() {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 24; ++i) {
        const float a = 1.5707964f + 6.2831855f * static_cast<float>(i) / 24.0f;
        points.emplace_back(50.0f + 50.0f * std::cos(a), 50.0f + 50.0f * std::sin(a));
    }
    return points;
}

std::vector<std::vector<glm::vec2>> Shapes() {
    return {{{50, 0}, {50, 100}},
            Hook(),
            {{10, 100}, {80, 75}, {20, 50}, {90, 25}, {30, 0}},
            {{0, 50}, {25, 75}, {50, 50}, {75, 25}, {100, 50}},
            {{60, 100}, {25, 50}, {70, 50}, {35, 0}},
            Circle(),
            {{50, 100}, {0, 13}, {100, 13}},
            {{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
}
constexpr int kFirstClosedShape = 5;

std::shared_ptr<const GesturePattern> Pattern(std::vector<glm::vec2> points, bool closed,
                                              bool useLinesDirections) {
    auto p = std::make_shared<GesturePattern>();
    p->id = "bench";
    p->gesture.lines.push_back({std::move(points), closed});
    p->useLinesOrder = true;
    p->useLinesDirections = useLinesDirections;
    return p;
}

// What the drawing panel hands over: one open line of 101 captured points, a little shaky.
GestureData Stroke(std::vector<glm::vec2> shape, bool closeLoop) {
    if (closeLoop) shape.push_back(shape.front());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-1.5f, 1.5f);
    auto points = ink::Resample(shape, 100);
    for (glm::vec2& p : points) p = p * 3.0f + glm::vec2(200.0f + noise(rng), 400.0f + noise(rng));
    GestureData data;
    data.lines.push_back({points, false});
    return data;
}

void RunRecognize(benchmark::State& state, const ink::Recognizer& recognizer, const GestureData& stroke) {
    for (auto _ : state) {
        auto result = recognizer.Recognize(stroke, true);
        benchmark::DoNotOptimize(result);
    }
}

void BM_OpenTemplateFixedDirection(benchmark::State& state) {
    ink::Recognizer recognizer;
    recognizer.patterns = {Pattern(Hook(), false, true)};
    RunRecognize(state, recognizer, Stroke(Hook(), false));
}
BENCHMARK(BM_OpenTemplateFixedDirection);

void BM_OpenTemplateFreeDirection(benchmark::State& state) {
    ink::Recognizer recognizer;
    recognizer.patterns = {Pattern(Hook(), false, false)};
    RunRecognize(state, recognizer, Stroke(Hook(), false));
}
BENCHMARK(BM_OpenTemplateFreeDirection);

void BM_ClosedTemplateFreeDirection(benchmark::State& state) {
    ink::Recognizer recognizer;
    recognizer.patterns = {Pattern(Circle(), true, false)};
    RunRecognize(state, recognizer, Stroke(Circle(), true));
}
BENCHMARK(BM_ClosedTemplateFreeDirection);

// The same loop drawn from another point and the other way round, as players do.
void BM_ClosedTemplateStartedElsewhere(benchmark::State& state) {
    ink::Recognizer recognizer;
    recognizer.patterns = {Pattern(Circle(), true, false)};
    auto shape = Circle();
    std::rotate(shape.begin(), shape.begin() + 7, shape.end());
    std::reverse(shape.begin(), shape.end());
    RunRecognize(state, recognizer, Stroke(shape, true));
}
BENCHMARK(BM_ClosedTemplateStartedElsewhere);

// A template the recognizer has never seen: its normalisation and loop tables are built first.
void BM_ClosedTemplateFirstUse(benchmark::State& state) {
    const GestureData stroke = Stroke(Circle(), true);
    ink::Recognizer recognizer;
    for (auto _ : state) {
        recognizer.patterns = {Pattern(Circle(), true, false)};
        auto result = recognizer.Recognize(stroke, true);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ClosedTemplateFirstUse);

// 64 templates, shapes interleaved so every thread's range holds a fair share of loops, searched on
// the benchmark's number of threads.
void SixtyFourTemplates(ink::Recognizer& recognizer, int threads) {
    eng::Log::SetQuiet(true);
    const auto shapes = Shapes();
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> noise(-4.0f, 4.0f);
    recognizer.numberOfThreads = threads;
    for (int i = 0; i < 64; ++i) {
        const int shape = i % static_cast<int>(shapes.size());
        auto points = shapes[static_cast<std::size_t>(shape)];
        for (glm::vec2& p : points) p += glm::vec2(noise(rng), noise(rng));
        recognizer.patterns.push_back(Pattern(points, shape >= kFirstClosedShape, i % 3 == 0));
    }
}

void BM_SixtyFourTemplates(benchmark::State& state) {
    ink::Recognizer recognizer;
    SixtyFourTemplates(recognizer, static_cast<int>(state.range(0)));
    const GestureData stroke = Stroke(Circle(), true);
    recognizer.Recognize(stroke, true);  // templates prepared once, as in a running game
    RunRecognize(state, recognizer, stroke);
}
BENCHMARK(BM_SixtyFourTemplates)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same search as the game meets it: one drawing now and then, so the workers have gone to
// sleep and each recognition starts by waking them. The pause is not timed.
void BM_SixtyFourTemplatesAfterIdle(benchmark::State& state) {
    ink::Recognizer recognizer;
    SixtyFourTemplates(recognizer, static_cast<int>(state.range(0)));
    const GestureData stroke = Stroke(Circle(), true);
    recognizer.Recognize(stroke, true);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        auto result = recognizer.Recognize(stroke, true);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SixtyFourTemplatesAfterIdle)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// How recognition grows with the number of templates: linear, one search each.
void BM_TemplateCount(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    const auto shapes = Shapes();
    ink::Recognizer recognizer;
    recognizer.numberOfThreads = 1;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> noise(-4.0f, 4.0f);
    for (int i = 0; i < state.range(0); ++i) {
        const int shape = i % static_cast<int>(shapes.size());
        auto points = shapes[static_cast<std::size_t>(shape)];
        for (glm::vec2& p : points) p += glm::vec2(noise(rng), noise(rng));
        recognizer.patterns.push_back(Pattern(points, shape >= kFirstClosedShape, i % 3 == 0));
    }
    const GestureData stroke = Stroke(Hook(), false);
    recognizer.Recognize(stroke, true);
    RunRecognize(state, recognizer, stroke);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TemplateCount)->RangeMultiplier(4)->Range(1, 256)->Unit(benchmark::kMicrosecond)->Complexity();

// How it grows with the stroke's points: the stroke is resampled first, so only its preparation
// grows, linearly; the comparisons do not.
void BM_StrokePoints(benchmark::State& state) {
    ink::Recognizer recognizer;
    recognizer.patterns = {Pattern(Hook(), false, false), Pattern(Circle(), true, false)};
    GestureData stroke = Stroke(Hook(), false);
    stroke.lines[0].points = ink::Resample(stroke.lines[0].points, static_cast<int>(state.range(0)) - 1);
    recognizer.Recognize(stroke, true);
    RunRecognize(state, recognizer, stroke);
}
BENCHMARK(BM_StrokePoints)->Arg(25)->Arg(101)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The open template on processors without the 256-bit registers: the same scores, 128 bits at a time.
void BM_OpenTemplateFixedDirectionNarrow(benchmark::State& state) {
    ink::AllowWideVectors(false);
    ink::Recognizer recognizer;
    recognizer.patterns = {Pattern(Hook(), false, true)};
    RunRecognize(state, recognizer, Stroke(Hook(), false));
    ink::AllowWideVectors(true);
}
BENCHMARK(BM_OpenTemplateFixedDirectionNarrow);
