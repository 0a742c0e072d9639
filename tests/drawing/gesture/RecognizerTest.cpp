/*
 * Tests Recognizer::Recognize from the outside: a drawing and a list of templates go in, and the
 * winning template and its position, curvature and angle distances are checked. The expected
 * values come from known geometry, sums worked out by hand, pinned numbers and reference::Search,
 * a second matcher whose result ExpectSameMatch compares without tolerance. Later tests repeat
 * searches with other thread counts, concurrent callers, a reused recognizer and both vector
 * widths, none of which may change the result. The random generators have fixed seeds, so a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "GestureShapes.h"
#include "LogCapture.h"
#include "ReferenceMatcher.h"
#include "src/drawing/gesture/Recognizer.h"
#include "support/WebSkip.h"

namespace ink {
namespace {

using test::Drawing;
using test::Line;
using test::Pattern;

std::vector<glm::vec2> ZigZagPoints() {
    return {{10, 100}, {80, 75}, {20, 50}, {90, 25}, {30, 0}};
}

RecognitionResult RecognizeOne(std::shared_ptr<const GesturePattern> pattern, const GestureData& drawing,
                               bool normalizeScale = true) {
    // A new recognizer each time, so nothing kept from an earlier search can affect the result.
    Recognizer r;
    r.patterns = {std::move(pattern)};
    return r.Recognize(drawing, normalizeScale);
}

void ExpectSameMatch(const RecognitionResult& a, const reference::Match& b,
                     const std::vector<std::shared_ptr<const GesturePattern>>& patterns,
                     const std::string& what) {
    // The recognizer returns a template and the reference an index, so the template is looked up
    // by pointer. Where a template is listed twice the first entry counts, and -1 stands for no
    // match.
    const int index =
        a.gesture
            ? static_cast<int>(std::find(patterns.begin(), patterns.end(), a.gesture) - patterns.begin())
            : -1;
    EXPECT_EQ(index, b.index) << what;
    EXPECT_EQ(a.score.positionDistance, b.score.positionDistance) << what;
    EXPECT_EQ(a.score.curvatureDistance, b.score.curvatureDistance) << what;
    EXPECT_EQ(a.score.angleDistance, b.score.angleDistance) << what;
}

TEST(Recognizer, ExactRetraceScoresOneAtAnySizeAndPlace) {
    struct Case {
        float scale;
        glm::vec2 offset;
    };
    // Tiny, large and far from the origin: scale 40 with offset (10000, -3000) takes the hook's
    // (60, 100) to (12400, 1000).
    const Case cases[] = {
        {1, {0, 0}}, {0.01f, {0, 0}}, {3.7f, {-250, 1200}}, {40, {1e4f, -3e3f}}, {0.5f, {0.3f, 0.1f}}};
    for (const auto& shape : {test::HookPoints(), ZigZagPoints()}) {
        const auto pattern = Pattern("shape", {Line(shape)});
        for (const Case& c : cases) {
            const auto result = RecognizeOne(pattern, Drawing({test::Transformed(shape, c.scale, c.offset)}));
            EXPECT_EQ(result.gesture, pattern);
            // Moving and scaling round the coordinates, so a tiny error is allowed here; the
            // unchanged shape below has to give exactly 1.
            EXPECT_NEAR(result.score.score(), 1.0f, 1e-5f) << "scale " << c.scale;
        }
        // Identical coordinates give exactly nothing to measure.
        const auto same = RecognizeOne(pattern, Drawing({shape}));
        EXPECT_EQ(same.score.score(), 1.0f);
        EXPECT_EQ(same.score.positionDistance, 0.0f);
    }
}

TEST(Recognizer, BackwardsStrokeScoresOneOnlyWhileDirectionsAreFree) {
    const auto backwards = Drawing({test::Transformed(test::Reversed(test::HookPoints()), 2.0f, {30, 30})});
    // The last two arguments are useLinesOrder and useLinesDirections, and only the second differs
    // between the two templates. With a single line the order has no say.
    const auto free = RecognizeOne(Pattern("hook", {Line(test::HookPoints())}, true, false), backwards);
    const auto fixed = RecognizeOne(Pattern("hook", {Line(test::HookPoints())}, true, true), backwards);
    EXPECT_NEAR(free.score.score(), 1.0f, 1e-5f);
    EXPECT_LT(fixed.score.score(), 0.6f);
    EXPECT_GT(fixed.score.angleDistance, free.score.angleDistance + 10.0f);
}

TEST(Recognizer, ClosedTemplateMatchesALoopStartedAnywhere) {
    const auto square = test::SquarePoints();  // (0,0) (0,100) (100,100) (100,0), clockwise
    const auto closed = Pattern("square", {Line(square, true)});
    const auto open = Pattern("square", {Line(square, false)});
    // The player draws one open line round the square and back to where it began: from a
    // corner or from the middle of a side, either way round.
    const std::vector<std::vector<glm::vec2>> loops = {
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}},
        {{0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}},
        {{100, 100}, {100, 0}, {0, 0}, {0, 100}, {100, 100}},
        {{100, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}},
        {{0, 50}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 50}},
        {{50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}},
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
        {{100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}},
        {{100, 30}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 30}},
    };
    // Loops 0 to 5 run the way the template does, 6 to 8 the other way; 4, 5 and 8 start partway
    // along a side.
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const auto drawing = Drawing({test::Transformed(loops[i], 1.5f, {-40, 7})});
        const float matched = RecognizeOne(closed, drawing).score.score();
        // Not exactly 1, because samples lie a hundredth of the line apart, 4 template units on
        // this loop of 400. From (100, 30) the first corner is 70 away, or 17.5 steps, so it falls
        // between two samples and is cut.
        EXPECT_GT(matched, 0.97f) << "loop " << i;
        // Read as an open line, only the loop that starts where the template starts can match.
        if (i > 0) {
            EXPECT_LT(RecognizeOne(open, drawing).score.score(), matched - 0.1f) << "loop " << i;
        }
    }
}

TEST(Recognizer, SinglePointAndCoincidentStrokes) {
    const auto hook = Pattern("hook", {Line(test::HookPoints())});
    const auto dot = Pattern("dot", {Line({{5, 5}})});
    const auto single = Drawing({{{40, 40}}});
    const auto coincident = Drawing({{{40, 40}, {40, 40}, {40, 40}}});

    // A point is all a point template asks for.
    EXPECT_EQ(RecognizeOne(dot, single).score.score(), 1.0f);
    // Repeated points have no length between them, so they must count as one point.
    EXPECT_EQ(RecognizeOne(dot, coincident).score.score(), 1.0f);

    const auto a = RecognizeOne(hook, single);
    const auto b = RecognizeOne(hook, coincident);
    // How poor the match is does not matter, as long as the single and the repeated point give
    // identical distances.
    EXPECT_LT(a.score.score(), 0.6f);
    EXPECT_EQ(a.score.positionDistance, b.score.positionDistance);
    EXPECT_EQ(a.score.curvatureDistance, b.score.curvatureDistance);
    EXPECT_EQ(a.score.angleDistance, b.score.angleDistance);
}

TEST(Recognizer, NothingToSearchGivesNoPatternAndAccuracyZero) {
    struct Case {
        int threads;
        bool withPatterns;
    };
    // Two ways to have nothing to search: no templates, or a thread count of zero or less, which
    // must not fall back to one thread.
    for (const Case c : {Case{1, false}, Case{4, false}, Case{0, true}, Case{-3, true}}) {
        Recognizer r;
        r.numberOfThreads = c.threads;
        if (c.withPatterns) r.patterns = {Pattern("hook", {Line(test::HookPoints())})};
        const auto result = r.Recognize(Drawing({test::HookPoints()}), true);
        EXPECT_EQ(result.gesture, nullptr) << c.threads;
        EXPECT_EQ(result.score.score(), 0.0f) << c.threads;
        EXPECT_GE(result.recognitionTime, 0.0f);
    }
}

TEST(Recognizer, DrawingThatCannotBeNormalisedIsLoggedAndScoresZero) {
    // No lines, a line without points, a good line followed by an empty one, and coordinates that
    // are not finite. In the third the good line does not save the drawing: it is refused as a
    // whole.
    const GestureData cases[] = {GestureData{}, Drawing({{}}), Drawing({test::HookPoints(), {}}),
                                 Drawing({{{0, 0}, {NAN, 3}}}), Drawing({{{0, 0}, {INFINITY, 3}}})};
    Recognizer r;
    r.patterns = {Pattern("hook", {Line(test::HookPoints())})};
    for (const GestureData& drawing : cases) {
        // Made anew for each drawing, so the count starts at zero. The recognizer is shared, so
        // the error has to come each time, unlike the warning about a broken template in the next
        // test.
        test::LogCapture log;
        const auto result = r.Recognize(drawing, true);
        EXPECT_EQ(result.gesture, nullptr);
        EXPECT_EQ(result.score.score(), 0.0f);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    }
}

TEST(Recognizer, BrokenTemplatesAndOtherLineCountsAreSkipped) {
    auto broken = Pattern("broken", {Line({})});
    auto cross = Pattern("cross", {Line({{0, 50}, {100, 50}}), Line({{50, 0}, {50, 100}})});
    auto hook = Pattern("hook", {Line(test::HookPoints())});
    Recognizer r;
    // Only the broken template may cause a warning. The null pointer and the cross, whose two
    // lines cannot pair with one drawn line, are passed over silently.
    r.patterns = {nullptr, broken, cross, hook};
    test::LogCapture log;
    const auto result = r.Recognize(Drawing({test::HookPoints()}), true);
    EXPECT_EQ(result.gesture, hook);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);  // the broken template, once
    r.Recognize(Drawing({test::HookPoints()}), true);
    // Still one: the second search must not repeat the warning for a template already reported.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST(Recognizer, LinesOrderDecidesWhetherSwappedLinesStillMatch) {
    const std::vector<glm::vec2> bar = {{0, 50}, {100, 50}};
    const std::vector<glm::vec2> post = {{50, 0}, {50, 100}};
    const auto swapped = Drawing({post, bar});
    // Both lines are drawn exactly, but post comes before bar. With the order free they pair up
    // for a full 1; with the order kept, bar is compared with post.
    const auto anyOrder = RecognizeOne(Pattern("cross", {Line(bar), Line(post)}, false), swapped);
    const auto drawnOrder = RecognizeOne(Pattern("cross", {Line(bar), Line(post)}, true), swapped);
    EXPECT_EQ(anyOrder.score.score(), 1.0f);
    EXPECT_LT(drawnOrder.score.score(), 0.8f);
}

TEST(Recognizer, PicksTheBestTemplateAndTheEarlierOneOnATie) {
    const auto hook = Pattern("hook", {Line(test::HookPoints())});
    const auto hookAgain = Pattern("hook again", {Line(test::HookPoints())});
    const auto zig = Pattern("zig", {Line(ZigZagPoints())});
    const auto drawing = Drawing({test::HookPoints()});
    for (int threads : {1, 2, 3}) {
        Recognizer r;
        r.numberOfThreads = threads;
        // Both hooks hold the same points and score 1, so the place in the list decides, not the
        // id: here hook at index 1 beats hookAgain at 3, and below hookAgain at 1 beats hook at 2.
        // With more threads the tied templates may fall to different workers, and the earlier one
        // must still win.
        r.patterns = {zig, hook, zig, hookAgain};
        EXPECT_EQ(r.Recognize(drawing, true).gesture, hook) << threads;
        r.patterns = {zig, hookAgain, hook};
        EXPECT_EQ(r.Recognize(drawing, true).gesture, hookAgain) << threads;
    }
}

// Random templates of one and two lines, open and closed, with every flag combination.
std::vector<std::shared_ptr<const GesturePattern>> RandomPatterns(std::mt19937& rng, int count) {
    std::vector<std::shared_ptr<const GesturePattern>> patterns;
    std::uniform_int_distribution<int> points(2, 9);
    for (int i = 0; i < count; ++i) {
        std::vector<GestureLine> lines;
        // Templates 4, 9, 14 and so on get two lines, the others one.
        const int lineCount = 1 + (i % 5 == 4 ? 1 : 0);
        for (int l = 0; l < lineCount; ++l)
            lines.push_back(Line(test::RandomPolyline(rng, points(rng)), (i + l) % 3 == 0));
        patterns.push_back(Pattern("p" + std::to_string(i), std::move(lines), (i / 2) % 2 == 0, i % 2 == 0));
    }
    return patterns;
}

// Scores worked out by hand from the rules: each line is resampled to 101 points; a point's position
// distance is its gap over sqrt(2), an angle or turn difference counts in turns (degrees / 360); each
// measure is summed over the points, stops counting at 50, and position weighs four times the others.
TEST(Recognizer, ScoresWorkedOutByHandFromTheRules) {
    struct Blend {
        Score distances;
        float score;
    };
    // In the third row position 10 of 50 leaves 0.8, curvature 25 leaves 0.5, and angle 100 is
    // past the end and leaves 0, not a negative share: 3.7 / 6 = 0.6167.
    const Blend blends[] = {
        {{0, 0, 0}, 1.0f},
        {{25, 0, 0}, (4 * 0.5f + 1 + 1) / 6},
        {{10, 25, 100}, (4 * 0.8f + 0.5f + 0) / 6},
        {{50, 50, 50}, 0.0f},
        {Score::MaxDistance(), 0.0f},
    };
    for (const Blend& b : blends)
        EXPECT_NEAR(b.distances.score(), b.score, 1e-6f) << b.distances.positionDistance;

    // With length 1 and normalizeScale off, distances are in plain units and sample k sits at x =
    // k / 100.
    const auto flat = Pattern("flat", {Line({{0, 0}, {1, 0}})});
    // The same line a tenth higher, unscaled: every point is 0.1 away; straight, so no turn or angle.
    const auto lifted = RecognizeOne(flat, Drawing({{{0, 0.1f}, {1, 0.1f}}}), false);
    const float gap = 101 * 0.1f / std::sqrt(2.0f);  // 7.1418
    EXPECT_NEAR(lifted.score.positionDistance, gap, 1e-4f);
    EXPECT_NEAR(lifted.score.curvatureDistance, 0.0f, 1e-6f);
    EXPECT_NEAR(lifted.score.angleDistance, 0.0f, 1e-6f);
    EXPECT_NEAR(lifted.score.score(), (4 * (1 - gap / 50) + 1 + 1) / 6, 1e-5f);  // 0.9048

    // Upright against flat, unscaled: every direction is a quarter turn off (101 * 0.25 = 25.25), and
    // the points are k / 100 apart, which sums to 50.5, past the end of the position measure; read
    // backwards the gaps are larger still.
    const auto upright = RecognizeOne(flat, Drawing({{{0, 0}, {0, 1}}}), false);
    EXPECT_NEAR(upright.score.angleDistance, 25.25f, 1e-3f);
    EXPECT_NEAR(upright.score.curvatureDistance, 0.0f, 1e-6f);
    // From 50 up the position part is 0 whatever the exact sum, so a lower bound is enough.
    EXPECT_GE(upright.score.positionDistance, 50.0f);
    // 25.25 / 50 = 0.505 leaves 0.495 of the angle part, next to the whole curvature part: 1.495 /
    // 6.
    EXPECT_NEAR(upright.score.score(), (0 + 1 + (1 - 25.25f / 50)) / 6, 1e-5f);  // 0.2492
}

TEST(Recognizer, AgreesExactlyWithAPlainReadingOfTheRules) {
    std::mt19937 rng(7);
    const auto patterns = RandomPatterns(rng, 20);
    for (int trial = 0; trial < 12; ++trial) {
        // Half the drawings are noisy copies of a template, so the matches are close calls.
        GestureData drawing;
        // 7 and 20 share no factor, so the twelve trials start from twelve different templates: 0,
        // 7, 14, 1 and so on.
        const auto& source = patterns[static_cast<std::size_t>(trial * 7 % 20)]->gesture;
        // Drawn lines are open even where the template's line is closed. There are as many of them
        // as in the source, since a template with another line count is skipped.
        for (const GestureLine& line : source.lines)
            drawing.lines.push_back(
                Line(trial % 2 ? test::Jittered(rng, line.points, 4.0f) : test::RandomPolyline(rng, 6)));
        for (bool normalizeScale : {true, false}) {
            // A template searched alone shows its own distances, which a search of the whole list
            // hides behind the winner.
            for (std::size_t one = 0; one < patterns.size(); one += 3)
                ExpectSameMatch(RecognizeOne(patterns[one], drawing, normalizeScale),
                                reference::Search(drawing, {patterns[one]}, normalizeScale), {patterns[one]},
                                "trial " + std::to_string(trial) + " pattern " + std::to_string(one));
            Recognizer all;
            all.patterns = patterns;
            ExpectSameMatch(all.Recognize(drawing, normalizeScale),
                            reference::Search(drawing, patterns, normalizeScale), patterns,
                            "trial " + std::to_string(trial));
        }
    }
}

TEST(Recognizer, ResultsDoNotDependOnTheNumberOfThreads) {
    std::mt19937 rng(11);
    auto patterns = RandomPatterns(rng, 60);
    // Duplicates in different workers' ranges make ties that the merge has to settle.
    patterns.push_back(patterns[3]);
    // The list now has 62 entries: entry 3 comes back as 61 and entry 10 as 40, and the templates
    // from the old 40 on move up by one.
    patterns.insert(patterns.begin() + 40, patterns[10]);
    // 3 and 10 are the templates with a double; they come up twice, with new noise each time.
    // Entry 39 has two lines.
    for (int sourceIndex : {3, 10, 13, 26, 39, 52, 3, 10, 44, 57}) {
        const auto& source = patterns[static_cast<std::size_t>(sourceIndex)]->gesture;
        GestureData drawing;
        for (const GestureLine& line : source.lines)
            drawing.lines.push_back(Line(test::Jittered(rng, line.points, 3.0f)));
        Recognizer single;
        single.patterns = patterns;
        const auto expected = single.Recognize(drawing, true);
        ASSERT_NE(expected.gesture, nullptr);
        // 7 does not divide the 62 templates evenly, and 64 and 100 are more threads than there
        // are templates.
        for (int threads : {2, 4, 7, 64, 100}) {
            Recognizer many;
            many.numberOfThreads = threads;
            many.patterns = patterns;
            const auto got = many.Recognize(drawing, true);
            EXPECT_EQ(got.gesture, expected.gesture) << threads;
            EXPECT_EQ(got.score.positionDistance, expected.score.positionDistance) << threads;
            EXPECT_EQ(got.score.curvatureDistance, expected.score.curvatureDistance) << threads;
            EXPECT_EQ(got.score.angleDistance, expected.score.angleDistance) << threads;
        }
    }
}

TEST(Recognizer, SharedRecognizerServesChangingThreadCountsAndConcurrentCallers) {
    INK_SKIP_ON_WEB("its concurrent callers need threads");
    std::mt19937 rng(23);
    Recognizer r;
    r.patterns = RandomPatterns(rng, 24);
    const auto& source = r.patterns[6]->gesture;
    GestureData drawing;
    for (const GestureLine& line : source.lines)
        drawing.lines.push_back(Line(test::Jittered(rng, line.points, 3.0f)));
    const auto expected = reference::Search(drawing, r.patterns, true);

    // The count goes down as well as up, so a search with fewer threads also follows one with
    // more.
    for (int threads : {4, 2, 8, 1, 3}) {
        r.numberOfThreads = threads;
        ExpectSameMatch(r.Recognize(drawing, true), expected, r.patterns,
                        "threads " + std::to_string(threads));
    }
    r.numberOfThreads = 3;
    // Sized in advance so that each caller writes to slots of its own without a lock: caller 2
    // fills 10 to 14.
    std::vector<RecognitionResult> results(4 * 5);
    std::vector<std::thread> callers;
    // c is captured by value, because the loop moves on while the thread runs.
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&, c] {
            for (int k = 0; k < 5; ++k)
                results[static_cast<std::size_t>(c * 5 + k)] = r.Recognize(drawing, true);
        });
    // The callers have to be done before results is read; the checks then run on the test's own
    // thread.
    for (std::thread& t : callers) t.join();
    for (const RecognitionResult& result : results)
        ExpectSameMatch(result, expected, r.patterns, "concurrent caller");
}

TEST(Recognizer, ARecognizerReusedAcrossTemplateListsKeepsTheirOwnResults) {
    // The game swaps in a new one-template list every time the panel opens.
    Recognizer r;
    const auto drawing = Drawing({test::HookPoints()});
    for (int round = 0; round < 3; ++round) {
        auto zig = Pattern("zig", {Line(ZigZagPoints())});
        // Assigning the list can free the last round's template, and a new one may get its
        // address. A result kept by address alone would show up here as a wrong score.
        r.patterns = {zig};
        const float zigScore = r.Recognize(drawing, true).score.score();
        auto hook = Pattern("hook", {Line(test::HookPoints())});
        r.patterns = {hook};
        EXPECT_EQ(r.Recognize(drawing, true).score.score(), 1.0f);
        EXPECT_LT(zigScore, 0.9f);
    }
}

// Strokes as the drawing panel hands them over: many captured points, a little shaky, at
// screen size. Their scores are pinned, and the plain reading of the rules agrees to the bit.
TEST(Recognizer, CapturedStrokesKeepTheirScores) {
    // Resamples shape, scales it by 3 and shifts it by (200, 400), so (60, 100) lands at (380,
    // 700) before the noise. The noise is added after scaling: a shake of 1.5 is only 0.5 in the
    // template's units. Each call seeds its own generator, so a stroke does not depend on the
    // cases before it.
    const auto captured = [](std::vector<glm::vec2> shape, int points, float shake, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> noise(-shake, shake);
        auto out = Resample(shape, points - 1);
        for (glm::vec2& p : out) p = p * 3.0f + glm::vec2(200.0f + noise(rng), 400.0f + noise(rng));
        return out;
    };
    const auto hook = test::HookPoints();
    auto loop = test::SquarePoints();
    // The stroke is an open line, so it has to repeat its first corner to close the square.
    loop.push_back(loop.front());
    struct Case {
        std::vector<glm::vec2> stroke;
        GestureLine line;
        bool useLinesDirections;
        bool normalizeScale;
        Score expected;
    };
    // Cases 0 and 1 hold the same forward stroke, which scores the same whether directions count
    // or not. Cases 2 and 3 share a backward stroke, and there the flag alone takes the position
    // distance from 0.51 to 43.17. The case without scaling needs a template already moved to
    // where its stroke lies.
    const Case cases[] = {
        {captured(hook, 101, 1.5f, 5), Line(hook), true, true, {0.51194942f, 0.539199293f, 0.272651821f}},
        {captured(hook, 101, 1.5f, 5), Line(hook), false, true, {0.51194942f, 0.539199293f, 0.272651821f}},
        {captured(test::Reversed(hook), 101, 1.5f, 6),
         Line(hook),
         false,
         true,
         {0.510524809f, 0.367305577f, 0.185207933f}},
        {captured(test::Reversed(hook), 101, 1.5f, 6),
         Line(hook),
         true,
         true,
         {43.1673698f, 7.38970041f, 28.5272465f}},
        {captured(ZigZagPoints(), 101, 4.0f, 7),
         Line(hook),
         false,
         true,
         {23.5686111f, 12.1844025f, 18.9071178f}},
        // Few points far apart, and more than fit on the stack.
        {captured(hook, 37, 3.0f, 8), Line(hook), true, true, {0.462355286f, 0.753243387f, 0.40348807f}},
        {captured(hook, 700, 1.0f, 9), Line(hook), false, true, {0.614165187f, 0.381336927f, 0.320875406f}},
        {captured(hook, 101, 0.2f, 10),
         Line(test::Transformed(hook, 3.0f, {200, 400})),
         true,
         false,
         {9.75177765f, 0.0701713711f, 0.0249229465f}},
        {captured(loop, 101, 2.0f, 11),
         Line(test::SquarePoints(), true),
         false,
         true,
         {0.67008692f, 0.291246235f, 0.14135167f}},
    };
    // The 256-bit forms, where the processor has them, and the 128-bit ones.
    for (bool wide : {true, false}) {
        AllowWideVectors(wide);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const auto pattern = Pattern("shape", {c.line}, true, c.useLinesDirections);
            const auto drawing = Drawing({c.stroke});
            const auto result = RecognizeOne(pattern, drawing, c.normalizeScale);
            const std::string what = "case " + std::to_string(i) + (wide ? " wide" : "");
#if defined(__x86_64__) && defined(__GLIBC__)
            // Pinned where they were taken: another standard library shakes the strokes its own
            // way and another maths library rounds apart; the reference below holds everywhere.
            EXPECT_FLOAT_EQ(result.score.positionDistance, c.expected.positionDistance) << what;
            EXPECT_FLOAT_EQ(result.score.curvatureDistance, c.expected.curvatureDistance) << what;
            EXPECT_FLOAT_EQ(result.score.angleDistance, c.expected.angleDistance) << what;
            EXPECT_NEAR(result.score.score(), c.expected.score(), 1e-6f) << what;
#endif
            // Compared without tolerance, while the pinned values above may differ by a few float
            // steps.
            ExpectSameMatch(result, reference::Search(drawing, {pattern}, c.normalizeScale), {pattern}, what);
        }
    }
    // The switch outlives this test, so wide vectors are allowed again for the tests that follow
    // in the same process.
    AllowWideVectors(true);
}

}  // namespace
}  // namespace ink
