/*
 * Checks the segments BuildSegments makes when it fits a gesture template into a panel given by
 * position and size, with sizes picked so that the expected coordinates come out whole.
 */
#include <gtest/gtest.h>

#include "GestureShapes.h"
#include "src/drawing/gesture/GesturePatternDraw.h"

namespace ink {
namespace {

TEST(GesturePatternDraw, NoPatternDrawsNothing) {
    GesturePatternDraw draw;
    // Set so that an end mark drawn without a template would show up as a segment.
    draw.endingSize = 5;
    EXPECT_TRUE(draw.BuildSegments({0, 0}, {100, 100}).empty());
}

TEST(GesturePatternDraw, SegmentsFollowTheLinesAndClosedLinesReturnToTheirStart) {
    GesturePatternDraw draw;
    draw.pattern = test::Pattern("two", {test::Line({{0, 0}, {0, 100}, {100, 100}}),
                                         test::Line({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true)});
    // Template 100 x 100 into a 200 x 100 panel: scaled by 1, centred horizontally.
    const auto segments = draw.BuildSegments({10, 20}, {200, 100});
    // Three open points give two segments, four closed ones give four. The margin (200 - 100) / 2
    // = 50 plus the panel's 10 puts template x = 0 at 60.
    ASSERT_EQ(segments.size(), 2u + 4u);
    EXPECT_EQ(segments[0].from, glm::vec2(60, 20));
    EXPECT_EQ(segments[1].to, glm::vec2(160, 120));
    EXPECT_EQ(segments[5].from, glm::vec2(160, 20));
    EXPECT_EQ(segments[5].to, glm::vec2(60, 20));
}

TEST(GesturePatternDraw, EndingMarksTheLastPointWithAnX) {
    GesturePatternDraw draw;
    draw.pattern = test::Pattern("stick", {test::Line({{50, 0}, {50, 100}})});
    draw.endingSize = 4;
    // A vertical stick has no width; it is scaled by its height only and centred.
    const auto segments = draw.BuildSegments({0, 0}, {100, 50});
    // One segment for the stick, two for the X. At scale 50 / 100 = 0.5 the end (50, 100) lands at
    // (50, 50), and the X reaches 4 to each side.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].from, glm::vec2(50, 0));
    EXPECT_EQ(segments[0].to, glm::vec2(50, 50));
    EXPECT_EQ(segments[1].from, glm::vec2(46, 46));
    EXPECT_EQ(segments[1].to, glm::vec2(54, 54));
    EXPECT_EQ(segments[2].from, glm::vec2(46, 54));
    EXPECT_EQ(segments[2].to, glm::vec2(54, 46));
}

}  // namespace
}  // namespace ink
