// Cost of the UI on the CPU for a screen of 200 elements: a column of 40 rows, each a row layout
// holding a panel, an icon, a label, a counter and a button. One iteration lays the canvas out
// from scratch (ForceRebuild) and builds the 2D draw list, as a frame does. The second benchmark
// also changes every counter's number each frame, so the texts lay themselves out again.
// Target: under 0.5 ms per iteration.
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"

namespace {

struct Screen {
    std::unique_ptr<eng::Engine> engine;
    eng::Canvas* canvas = nullptr;
    std::vector<eng::Text*> counters;
    int elements = 0;

    Screen() {
        eng::Log::SetQuiet(true);
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        eng::Input::MutableState().screenSize = {720, 1280};
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({720, 1280});
        eng::Scene& s = engine->scene();
        auto make = [&](eng::Transform& parent, const char* name) -> eng::RectTransform& {
            ++elements;
            return eng::RectTransform::Of(*s.CreateObject(name, &parent));
        };
        canvas = s.CreateObject("Canvas")->AddComponent<eng::Canvas>();
        auto& list = make(canvas->transform(), "List");
        --elements;  // the list itself is a container, not one of the 200
        list.Stretch(64, 72, 64, 96);
        auto* column = list.gameObject().AddComponent<eng::VerticalLayoutGroup>();
        column->spacing = 8;
        column->controlChildWidth = true;
        column->expandChildWidth = true;
        for (int i = 0; i < 40; ++i) {
            auto& row = make(list.transform(), "Row");
            row.SetSizeDelta({0, 36});
            auto* bg = row.gameObject().AddComponent<eng::Image>();
            bg->SetColor({1, 1, 1, 1});
            auto* h = row.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
            h->padding = {12, 12, 4, 4};
            h->spacing = 12;
            h->childAlignment = eng::Alignment::MiddleLeft;

            auto& icon = make(row.transform(), "Icon");
            icon.SetSizeDelta({28, 28});
            auto* ii = icon.gameObject().AddComponent<eng::Image>();
            ii->SetFilled(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, 0.6f);
            ii->SetColor({1, 0.79f, 0.24f, 1});

            auto& label = make(row.transform(), "Label");
            label.SetSizeDelta({400, 28});
            auto* lt = label.gameObject().AddComponent<eng::Text>();
            lt->SetText("Daily mission " + std::to_string(i + 1));
            lt->SetFontSize(28);
            lt->SetAlignment(eng::Alignment::MiddleLeft);
            lt->SetColor({0.11f, 0.21f, 0.34f, 1});

            auto& counter = make(row.transform(), "Counter");
            counter.SetSizeDelta({120, 28});
            auto* ct = counter.gameObject().AddComponent<eng::Text>();
            ct->SetText(std::to_string(i * 37));
            ct->SetFontSize(28);
            ct->SetFontStyle(eng::FontStyle::Bold);
            counters.push_back(ct);

            auto& button = make(row.transform(), "Claim");
            button.SetSizeDelta({140, 28});
            button.gameObject().AddComponent<eng::Image>()->SetColor({0.18f, 0.77f, 0.71f, 1});
            button.gameObject().AddComponent<eng::Button>();
        }
        engine->Step();
    }
    ~Screen() { engine.reset(); }
};

void Frame(Screen& screen, eng::DrawList2D& list) {
    eng::LayoutRebuilder::ForceRebuild(screen.canvas->rectTransform());
    eng::Overlay2D::Build(list, {720, 1280});
}

void BM_UiLayoutAndBatch200(benchmark::State& state) {
    Screen screen;
    eng::DrawList2D list;
    Frame(screen, list);  // the glyphs are baked once, as on the first frame a screen shows
    for (auto _ : state) {
        Frame(screen, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(screen.elements);
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["batches"] = double(list.commands.size());
}
BENCHMARK(BM_UiLayoutAndBatch200)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndBatch200CountingUp(benchmark::State& state) {
    Screen screen;
    eng::DrawList2D list;
    Frame(screen, list);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (std::size_t i = 0; i < screen.counters.size(); ++i)
            screen.counters[i]->SetText(std::to_string(1000 + (n + int(i)) % 9000));
        Frame(screen, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(screen.elements);
}
BENCHMARK(BM_UiLayoutAndBatch200CountingUp)->Unit(benchmark::kMicrosecond);

}  // namespace
