/*
 * Checks the way from a drawn stroke to its result: ScoreStroke turns a stroke into an accuracy,
 * the accuracy picks a band and its percent text, and GetWeapon hands out a weapon only from a
 * threshold up. Many cases sit on a border, such as one float below a limit or one point short of
 * a count, or use NaN and infinity. LogCapture shows that faulty settings log an error and still
 * give an answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GestureShapes.h"
#include "LogCapture.h"
#include "src/drawing/gesture/EvaluationAccuracySettings.h"
#include "src/drawing/gesture/GestureInfo.h"
#include "src/drawing/gesture/StrokeScoring.h"

namespace ink {
namespace {

TEST(EvaluationAccuracySettings, GetInfoTakesTheFirstBandAboveTheAccuracyElseTheFirstBand) {
    EvaluationAccuracySettings settings;
    settings.accuracyInfos = {
        {0.5f, "low", "", {}, {}}, {0.9f, "mid", "", {}, {}}, {1.0f, "high", "", {}, {}}};
    struct Case {
        float accuracy;
        const char* band;
    };
    // A band's limit is exclusive: 0.4999 is below 0.5 and gets low, while 0.5 itself moves on to
    // mid. At 1.0 no limit lies above the accuracy, so the first band answers; NaN compares false
    // with each limit and ends there too.
    const Case cases[] = {{-1.0f, "low"},    {0.0f, "low"}, {0.4999f, "low"}, {0.5f, "mid"}, {0.95f, "high"},
                          {0.9999f, "high"}, {1.0f, "low"}, {7.0f, "low"},    {NAN, "low"}};
    for (const Case& c : cases) EXPECT_EQ(settings.GetInfo(c.accuracy).mainText, c.band) << c.accuracy;
}

TEST(EvaluationAccuracySettings, DefaultBandsRiseAndAPerfectDrawingGetsTheLastOne) {
    const EvaluationAccuracySettings settings;
    const auto& bands = settings.accuracyInfos;
    ASSERT_FALSE(bands.empty());
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_LT(bands[i - 1].MaxAccuracy, bands[i].MaxAccuracy);
    // Comparing addresses shows that GetInfo returns the band inside the settings, not a copy. The
    // last default limit has to be above 1, or a perfect drawing would fall back to the first
    // band.
    EXPECT_EQ(&settings.GetInfo(1.0f), &bands.back());
    EXPECT_EQ(&settings.GetInfo(0.0f), &bands.front());
}

TEST(EvaluationAccuracySettings, NoBandsLogsAndStillAnswers) {
    EvaluationAccuracySettings settings;
    settings.accuracyInfos.clear();
    test::LogCapture log;
    EXPECT_EQ(settings.GetInfo(0.5f).FormatAccuracyText(0.5f), "50%");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST(EvaluationAccuracyInfo, AccuracyTextShowsTruncatedWholePercent) {
    EvaluationAccuracyInfo info{1.0f, "GOOD", "{0}%", {}, {}};
    struct Case {
        float accuracy;
        const char* text;
    };
    // The percent is cut, not rounded: 0.999 is 99.9 percent and shows as 99%. NaN and infinity
    // have no whole number to show and become 0%.
    const Case cases[] = {{0.999f, "99%"}, {1.0f, "100%"}, {0.0f, "0%"},
                          {0.5f, "50%"},   {NAN, "0%"},    {INFINITY, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(info.FormatAccuracyText(c.accuracy), c.text) << c.accuracy;

    // The text asks for a second argument, but only the percent is supplied, so it comes back
    // unformatted.
    info.accuracyText = "{1} broken";
    test::LogCapture log;
    EXPECT_EQ(info.FormatAccuracyText(0.5f), "{1} broken");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

TEST(GestureInfo, PerfectWeaponFromThePerfectPercentUp) {
    GestureInfo info;
    info.weapon3DBestAccuracy = "Prefabs/Weapons/PerfectHook";
    EXPECT_EQ(info.GetWeapon(0.9f, 0.9f), "Prefabs/Weapons/PerfectHook");
    EXPECT_EQ(info.GetWeapon(1.0f, 0.9f), "Prefabs/Weapons/PerfectHook");
    EXPECT_EQ(info.GetWeapon(std::nextafter(0.9f, 0.0f), 0.9f), std::nullopt);
    // The construction default of the game settings is out of reach of any accuracy.
    EXPECT_EQ(info.GetWeapon(1.0f, 95.0f), std::nullopt);
    info.weapon3DBestAccuracy.clear();
    EXPECT_EQ(info.GetWeapon(1.0f, 0.9f), std::nullopt);
}

class StrokeScoringTest : public ::testing::Test {
protected:
    StrokeScoringTest() { recognizer.patterns = {test::Pattern("hook", {test::Line(test::HookPoints())})}; }

    // The hook traced with `count` points, evenly spread along it.
    static std::vector<glm::vec2> Trace(int count) {
        // Resample takes a number of steps and returns one point more, hence count - 1.
        const auto hook = Resample(test::HookPoints(), count - 1);
        return {hook.begin(), hook.end()};
    }

    Recognizer recognizer;
};

TEST_F(StrokeScoringTest, TapScoresZeroWithoutReachingTheMatcher) {
    test::LogCapture log;
    const StrokeScore s = ScoreStroke(recognizer, std::span<const glm::vec2>(), {});
    EXPECT_EQ(s.accuracy, 0.0f);
    EXPECT_EQ(s.recognition.gesture, nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(StrokeScoringTest, ShortStrokesAreScaledDown) {
    // The limit is 50 points and the factor 0.3: 50 points keep the matcher's score, 49 have it
    // multiplied, so 0.99 would become 0.297. The recognition part still holds the unscaled score.
    const StrokeScoreSettings settings{50, 0.3f};
    const StrokeScore full = ScoreStroke(recognizer, Trace(50), settings);
    const StrokeScore shortOne = ScoreStroke(recognizer, Trace(49), settings);
    EXPECT_GT(full.accuracy, 0.99f);
    EXPECT_EQ(full.accuracy, full.recognition.score.score());
    EXPECT_NEAR(shortOne.accuracy, shortOne.recognition.score.score() * 0.3f, 1e-6f);
    EXPECT_EQ(shortOne.recognition.gesture, recognizer.patterns[0]);
}

TEST_F(StrokeScoringTest, LinePositionsScoreLikeTheirXY) {
    const auto points = Trace(60);
    std::vector<glm::vec3> positions;
    for (glm::vec2 p : points) positions.emplace_back(p, 1.0f);
    EXPECT_EQ(ScoreStroke(recognizer, positions, {}).accuracy, ScoreStroke(recognizer, points, {}).accuracy);
}

}  // namespace
}  // namespace ink
