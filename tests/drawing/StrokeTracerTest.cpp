/*
 * Runs strokes made by StrokeTracer from the listed gesture patterns through the panel check and
 * the stroke scoring. Presets supplies the patterns, the panel is laid out for a 540x960 window,
 * and Score matches each stroke against the pattern it was traced from. The random generator is
 * shared global state, so the tests that draw random styles seed it before their loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "src/drawing/StrokeTracer.h"
#include "src/drawing/gesture/GestureJson.h"
#include "src/drawing/gesture/Recognizer.h"
#include "src/drawing/gesture/StrokeScoring.h"
#include "support/TestEngine.h"

namespace {

using ink::DrawPanel;
using ink::StrokeTracer;
using ink::TraceStyle;

// The layout's panel on a half-size window: canvas units and pixels differ.
DrawPanel HalfWindowPanel() {
    return DrawPanel::ForWindow({540, 960});
}

std::vector<ink::GestureInfo> Presets() {
    return ink::LoadGestureInfos(eng::Resources::FileFor("Data/Gestures"),
                                 ink::GesturePatternsFromContent(eng::Resources::ContentRoot()));
}

// The recognizer holds a copy of this one pattern, so the accuracy tells how close the stroke is
// to its own template, not whether it would win against the others.
float Score(const ink::GesturePattern& pattern, const std::vector<glm::vec2>& stroke) {
    ink::Recognizer recognizer;
    recognizer.patterns = {std::make_shared<ink::GesturePattern>(pattern)};
    return ink::ScoreStroke(recognizer, std::span<const glm::vec2>(stroke), ink::StrokeScoreSettings{})
        .accuracy;
}

class StrokeTracerTest : public test::EngineTest {};

TEST_F(StrokeTracerTest, TraceStaysOnThePanelWithOnePositionPerFrame) {
    const DrawPanel panel = HalfWindowPanel();
    ASSERT_TRUE(panel.valid());
    eng::Random::Seed(7);
    for (const auto& info : Presets()) {
        SCOPED_TRACE(info.gesturePattern->id);
        for (int i = 0; i < 10; ++i) {
            TraceStyle style = StrokeTracer::RandomStyle();
            style.size = 1.2f;  // too big: the finger would leave the panel
            const auto path = StrokeTracer::Trace(*info.gesturePattern, panel, style);
            ASSERT_EQ(path.size(), static_cast<std::size_t>(style.points));
            for (const auto& p : path) EXPECT_TRUE(panel.ContainsScreenPoint(p)) << p.x << "," << p.y;
        }
    }
}

TEST_F(StrokeTracerTest, SteadyHandScoresHighAndRandomHandsVary) {
    const DrawPanel panel = HalfWindowPanel();
    TraceStyle steady;
    steady.wobble = 0.0f;
    steady.jitter = 0.0f;
    // The fixed seed repeats the same styles on each run, so the limits on spread and lowest score
    // below do not pass one time and fail the next.
    eng::Random::Seed(11);
    for (const auto& info : Presets()) {
        SCOPED_TRACE(info.gesturePattern->id);
        EXPECT_GT(Score(*info.gesturePattern, StrokeTracer::Trace(*info.gesturePattern, panel, steady)),
                  0.9f);
        // With lo at 1 and hi at 0, a first score between them sets both, and hi - lo is then the
        // spread of the 25 strokes.
        float lo = 1.0f, hi = 0.0f;
        for (int i = 0; i < 25; ++i) {
            const float s = Score(*info.gesturePattern, StrokeTracer::Trace(*info.gesturePattern, panel,
                                                                            StrokeTracer::RandomStyle()));
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        EXPECT_GT(hi - lo, 0.05f) << "accuracy varies from stroke to stroke";
        EXPECT_GT(lo, 0.3f) << "but stays recognisably the shape";
    }
}

TEST_F(StrokeTracerTest, NothingToTraceGivesNoPath) {
    ink::GesturePattern empty;
    EXPECT_TRUE(StrokeTracer::Trace(empty, HalfWindowPanel(), {}).empty());
    ink::GesturePattern dot;
    dot.gesture.lines.push_back({{{5, 5}}, false});
    EXPECT_TRUE(StrokeTracer::Trace(dot, DrawPanel{}, {}).empty()) << "no usable panel";
    // With one point and neither wobble nor jitter nothing moves the finger, so the first and last
    // of the three frames must be equal.
    const auto still =
        StrokeTracer::Trace(dot, HalfWindowPanel(), TraceStyle{.points = 3, .wobble = 0, .jitter = 0});
    ASSERT_EQ(still.size(), 3u);
    EXPECT_EQ(still[0], still[2]);
}

}  // namespace
