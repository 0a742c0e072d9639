/*
 * Covers reading gestures and their settings from JSON, and how the authored templates behave once
 * loaded. The AuthoredGestures tests load the real content, run it through the recognizer and
 * compare prepared features and search results bit for bit with the plain reference matcher. The
 * other tests give inline texts to the parsers, or write files to a temporary folder for the
 * loaders, and check what is refused, what is reported and what stays unchanged. LogCapture is
 * created before the load it watches, since the loaders report through the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "GestureShapes.h"
#include "LogCapture.h"
#include "ReferenceMatcher.h"
#include "src/drawing/gesture/GestureGeometry.h"
#include "src/drawing/gesture/GestureJson.h"
#include "src/drawing/gesture/LineFeatures.h"
#include "src/drawing/gesture/Recognizer.h"

namespace ink {
namespace {

const std::filesystem::path kContent = std::filesystem::path(INKBRAWL_SOURCE_DIR) / "content";

// Whatever LoadGesturePattern returns is kept, a null included, so that a file that does not load
// fails the test below instead of being passed over. The directory iterator promises no order, so
// an index into this list means something only within the same list.
std::vector<std::shared_ptr<const GesturePattern>> AuthoredTemplates() {
    std::vector<std::shared_ptr<const GesturePattern>> out;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "gestures"))
        if (entry.path().extension() == ".json") out.push_back(LoadGesturePattern(entry.path()));
    return out;
}

TEST(AuthoredGestures, EveryTemplateLoadsAndItsOwnTracingIsPerfect) {
    test::LogCapture log;
    const auto templates = AuthoredTemplates();
    ASSERT_GE(templates.size(), 8u);
    std::set<std::string> ids;
    // These record which kinds of template have turned up. The check after the loop fails if the
    // content no longer has a closed one, an open one and one with two lines, so that none of
    // these kinds goes untested unnoticed.
    bool anyClosed = false, anyOpen = false, anyTwoLines = false;
    for (const auto& t : templates) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(ids.insert(t->id).second) << "duplicate id " << t->id;
        anyTwoLines |= t->gesture.lines.size() == 2;
        bool closed = false;
        for (const GestureLine& line : t->gesture.lines) closed |= line.closedLine;
        (closed ? anyClosed : anyOpen) = true;

        Recognizer r;
        r.patterns = {t};
        // A rotated loop ends on its repeated start point, so the last few directions of even a
        // perfect copy of a loop differ a little.
        const float score = r.Recognize(t->gesture, true).score.score();
        // An open template compared with itself must not differ at all, so it is held to exactly
        // 1; only loops get a tolerance.
        if (closed)
            EXPECT_GT(score, 0.999f) << t->id;
        else
            EXPECT_EQ(score, 1.0f) << t->id;
    }
    EXPECT_TRUE(anyClosed && anyOpen && anyTwoLines);
    EXPECT_TRUE(log.lines.empty());
}

TEST(AuthoredGestures, WeaponListResolvesAndItsTemplatesAreTellApart) {
    test::LogCapture log;
    const auto infos =
        LoadGestureInfos(kContent / "data" / "Gestures.json", GesturePatternsFromContent(kContent));
    EXPECT_TRUE(log.lines.empty());
    ASSERT_GE(infos.size(), 8u);
    // One recognizer holds all the listed patterns, so each tracing below has to beat the other
    // templates and not merely resemble its own.
    Recognizer all;
    for (const GestureInfo& info : infos) {
        EXPECT_FALSE(info.weapon3DBestAccuracy.empty()) << info.gesturePatternPath;
        EXPECT_FALSE(info.weaponIcon.empty()) << info.gesturePatternPath;
        // The game scores one open stroke, so every listed template must be drawable as one.
        EXPECT_EQ(info.gesturePattern->gesture.lines.size(), 1u) << info.gesturePatternPath;
        all.patterns.push_back(info.gesturePattern);
    }
    // A careful tracing of each weapon, rescaled and a little shaky, is recognised as that weapon.
    std::mt19937 rng(3);
    for (const GestureInfo& info : infos) {
        const GestureLine& line = info.gesturePattern->gesture.lines[0];
        auto points = line.points;
        // Only the points are passed on, not the closed flag, so the start point is added at the
        // end to close the loop by hand.
        if (line.closedLine) points.push_back(points.front());
        points = test::Jittered(rng, test::Transformed(Resample(points, 60), 2.5f, {100, -40}), 1.0f);
        // Normalising the scale fits the drawing into the unit square, which takes out the
        // enlargement by 2.5 and the shift by (100, -40). What is left to tell it from the
        // template is mainly the shake.
        const auto result = all.Recognize(test::Drawing({points}), true);
        EXPECT_EQ(result.gesture, info.gesturePattern)
            << info.gesturePatternPath << " read as " << (result.gesture ? result.gesture->id : "nothing");
        EXPECT_GT(result.score.score(), 0.9f) << info.gesturePatternPath;
    }
}

// How players draw the authored templates: each template as it is stored (loops closed by the
// matcher), and as one shaky, rescaled tracing per line with the finger held still here and
// there; one-line templates also from a third of the way along and the other way round, loops
// closed by hand.
std::vector<GestureData> PlayerDrawings(const std::vector<std::shared_ptr<const GesturePattern>>& templates) {
    // All drawings take their shake from this one generator, so the fixed seed repeats them only
    // while the templates come in the same order; a new template changes those after it.
    std::mt19937 rng(17);
    std::vector<GestureData> drawings;
    for (const auto& t : templates) {
        drawings.push_back(t->gesture);
        GestureData traced;
        for (const GestureLine& line : t->gesture.lines) {
            auto points = line.points;
            if (line.closedLine) points.push_back(points.front());
            points = test::Jittered(rng, test::Transformed(Resample(points, 60), 2.5f, {100, -40}), 1.0f);
            // Each insert puts a copy right before the point it was taken from, giving a segment
            // of no length. The size is read anew on each turn because the line grows: with 61
            // points, at takes 7, 20, 33, 46 and 59, and the line ends with 66. Inserting an
            // element of the same vector is allowed by the standard library.
            for (std::size_t at = 7; at < points.size(); at += 13)
                points.insert(points.begin() + at, points[at]);
            traced.lines.push_back(test::Line(points));
        }
        drawings.push_back(traced);
        if (t->gesture.lines.size() == 1) {
            const GestureLine& line = t->gesture.lines[0];
            auto points = line.points;
            // The rotation has to come before the start point is repeated, so that a loop closes
            // at its new start; nine points would then begin at the old index 3. An open line
            // instead gets a jump from its old end to its old start.
            std::rotate(points.begin(), points.begin() + points.size() / 3, points.end());
            if (line.closedLine) points.push_back(points.front());
            drawings.push_back(test::Drawing({test::Jittered(rng, test::Reversed(points), 2.0f)}));
        }
    }
    return drawings;
}

// A drawing is prepared in one pass straight into its features, the templates through
// Normalize; both must give the plain rules' points, directions and turns to the bit, scaled or
// not, and the search, on one thread or many, the plain search's match.
TEST(AuthoredGestures, PreparationAndSearchAgreeBitForBitWithThePlainRules) {
    const auto templates = AuthoredTemplates();
    // Comparing memory is stricter than comparing floats: it tells -0 from 0, which == treats as
    // equal.
    const auto same = [](const float* a, const float* b, std::size_t floats) {
        return std::memcmp(a, b, floats * sizeof(float)) == 0;
    };
    const auto drawings = PlayerDrawings(templates);
    // A template gives two drawings, and a third if it has one line, so more than twice as many
    // drawings shows that at least one one-line template took part.
    ASSERT_GT(drawings.size(), 2 * templates.size());
    for (std::size_t d = 0; d < drawings.size(); ++d) {
        const GestureData& drawing = drawings[d];
        // The square is measured over the whole drawing and then handed to each line, so the lines
        // of a drawing keep their size and place relative to each other.
        const auto square = MeasureDrawing(drawing);
        ASSERT_TRUE(square) << d;
        for (bool normalizeScale : {true, false}) {
            const std::string what = "drawing " + std::to_string(d) + (normalizeScale ? "" : " unscaled");
            const GestureData plain = reference::NormalizeDrawing(drawing, normalizeScale);
            const GestureData normal = Normalize(drawing, normalizeScale);
            for (std::size_t j = 0; j < drawing.lines.size(); ++j) {
                const auto& points = plain.lines[j].points;
                ASSERT_EQ(points.size(), static_cast<std::size_t>(kGestureSamples));
                // The expected directions and turns are worked out from the plain rule's points.
                // The vectors get their full size first because both functions fill them in place.
                std::vector<float> directions(points.size()), curvatures(points.size());
                Directions(points, directions);
                Curvatures(points, curvatures);
                // The drawn line starts from raw points and is scaled by the measured square, or
                // not at all when the pointer is null. The stored line starts from points that
                // Normalize has already prepared. Both must end at the same plain values.
                const LineFeatures drawn(drawing.lines[j], normalizeScale ? &*square : nullptr);
                const LineFeatures stored(normal.lines[j].points);
                for (const LineView& v : {drawn.View(), stored.View()}) {
                    // Twice as many floats as points, since x and y of each point lie next to each
                    // other.
                    EXPECT_TRUE(same(&v.points[0].x, &points[0].x, 2 * points.size()))
                        << what << " line " << j;
                    EXPECT_TRUE(same(v.directions, directions.data(), points.size()))
                        << what << " line " << j;
                    EXPECT_TRUE(same(v.curvatures, curvatures.data(), points.size()))
                        << what << " line " << j;
                }
            }
            // Searched scaled only, as the game does: the plain search is slow.
            if (!normalizeScale) continue;
            const reference::Match expected = reference::Search(drawing, templates, normalizeScale);
            // Sharing the search among eight threads must change neither the winner nor any of its
            // distances, so the distances are compared without a tolerance.
            for (int threads : {1, 8}) {
                Recognizer r;
                r.numberOfThreads = threads;
                r.patterns = templates;
                const auto got = r.Recognize(drawing, normalizeScale);
                // The plain search names its match by index and the recognizer by pointer, so the
                // pointer is looked up in the same list. Without a match the lookup would give the
                // list's size, which is why a null gesture is turned into -1 below.
                const auto index =
                    std::find(templates.begin(), templates.end(), got.gesture) - templates.begin();
                EXPECT_EQ(got.gesture ? static_cast<int>(index) : -1, expected.index)
                    << what << ", " << threads;
                EXPECT_EQ(got.score.positionDistance, expected.score.positionDistance)
                    << what << ", " << threads;
                EXPECT_EQ(got.score.curvatureDistance, expected.score.curvatureDistance)
                    << what << ", " << threads;
                EXPECT_EQ(got.score.angleDistance, expected.score.angleDistance) << what << ", " << threads;
            }
        }
    }
}

TEST(AuthoredGestures, EvaluationSettingsFileHoldsTheBuiltInBands) {
    test::LogCapture log;
    EvaluationAccuracySettings loaded;
    // Emptied first, so that the bands found after loading come from the file and not from the
    // constructor. The comparison then fails as soon as the file and the built-in defaults drift
    // apart.
    loaded.accuracyInfos.clear();
    ASSERT_TRUE(
        LoadEvaluationAccuracySettings(kContent / "data" / "EvaluationAccuracySettings.json", loaded));
    EXPECT_TRUE(log.lines.empty());
    const EvaluationAccuracySettings defaults;
    ASSERT_EQ(loaded.accuracyInfos.size(), defaults.accuracyInfos.size());
    for (std::size_t i = 0; i < defaults.accuracyInfos.size(); ++i) {
        const auto& a = loaded.accuracyInfos[i];
        const auto& b = defaults.accuracyInfos[i];
        EXPECT_EQ(a.MaxAccuracy, b.MaxAccuracy) << i;
        EXPECT_EQ(a.mainText, b.mainText) << i;
        EXPECT_EQ(a.accuracyText, b.accuracyText) << i;
        EXPECT_EQ(a.mainTextColor, b.mainTextColor) << i;
        EXPECT_EQ(a.accuracyTextColor, b.accuracyTextColor) << i;
    }
}

TEST(GestureJson, MalformedDrawingsNameTheBadField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The two large numbers fail for different reasons. 1e39 fits a double but not a float, which
    // ends near 3.4e38, so it counts as not finite. 2e19 fits a float, but its square, 4e38, does
    // not, so it is stopped by the coordinate range.
    const Case cases[] = {
        {R"([1, 2])", "must be an object"},
        {R"({})", "needs \"lines\""},
        {R"({"lines": {}})", "\"lines\" must be a list"},
        {R"({"lines": []})", "has no lines"},
        {R"({"lines": [{"points": []}]})", "lines[0]: has no points"},
        {R"({"lines": [{"closed": 1, "points": [[0, 0]]}]})", "lines[0]: \"closed\" must be true or false"},
        {R"({"lines": [{"points": [[0, 0]]}, {"points": [[0, 0], [1, 2, 3]]}]})",
         "lines[1]: points[1]: must be [x, y]"},
        {R"({"lines": [{"points": [[0, "1"]]}]})", "lines[0]: points[0][1]: must be a number"},
        {R"({"lines": [{"points": [[1e39, 0]]}]})", "lines[0]: points[0][0]: is not a finite number"},
        {R"({"lines": [{"points": [[true, 0]]}]})", "must be a number"},
        // Large finite coordinates whose squared distances would overflow.
        {R"({"lines": [{"points": [[0, 2e19]]}]})", "lines[0]: points[0][1]: is outside -1000000..1000000"},
        // A misspelt key would leave its default in use.
        {R"({"lines": [{"points": [[0, 0]]}], "line": []})", "\"line\" is not a known field"},
        {R"({"lines": [{"close": true, "points": [[0, 0]]}]})", "lines[0]: \"close\" is not a known field"},
    };
    // Each text is well-formed JSON, so parse does not throw and the refusal comes from
    // ParseStroke. The message only has to contain the expected part; its indexes count from zero.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseStroke(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(GestureJson, TemplateNeedsAnIdAndTakesItsFlags) {
    std::string error;
    EXPECT_FALSE(ParseGesturePattern(nlohmann::json::parse(R"({"lines": [{"points": [[0, 0]]}]})"), error));
    EXPECT_NE(error.find("\"id\""), std::string::npos);
    EXPECT_FALSE(
        ParseGesturePattern(nlohmann::json::parse(R"({"id": 4, "lines": [{"points": [[0, 0]]}]})"), error));
    EXPECT_FALSE(ParseGesturePattern(
        nlohmann::json::parse(R"({"id": "x", "useLinesOrder": "yes", "lines": [{"points": [[0, 0]]}]})"),
        error));
    EXPECT_FALSE(ParseGesturePattern(
        nlohmann::json::parse(R"({"id": "x", "useLineOrder": true, "lines": [{"points": [[0, 0]]}]})"),
        error));
    EXPECT_NE(error.find("\"useLineOrder\" is not a known field"), std::string::npos) << error;

    // Only one of the two flags is given, so the result shows both a value that was read and the
    // default of false for the one left out.
    const auto p = ParseGesturePattern(nlohmann::json::parse(R"({"id": "x", "useLinesDirections": true,
        "lines": [{"closed": true, "points": [[0, 0], [1, 2.5]]}]})"),
                                       error);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->useLinesOrder);
    EXPECT_TRUE(p->useLinesDirections);
    EXPECT_TRUE(p->gesture.lines[0].closedLine);
    EXPECT_EQ(p->gesture.lines[0].points[1], glm::vec2(1.0f, 2.5f));
}

TEST(GestureJson, Colors) {
    // Each pair of hex digits is divided by 255: 80 is 128, giving about 0.502 for blue. Without a
    // fourth pair alpha is 1, and a fourth pair of 00 makes it 0.
    EXPECT_EQ(ParseColor("#FF0080"), glm::vec4(1.0f, 0.0f, 128.0f / 255.0f, 1.0f));
    EXPECT_EQ(ParseColor("#ffffff00"), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    // Between them these lack the leading #, have a digit count other than six or eight, or use G,
    // which is not a hex digit.
    for (const char* bad : {"", "FF0080", "#FF008", "#GG0080", "#FF0080F"})
        EXPECT_EQ(ParseColor(bad), std::nullopt) << bad;
}

// Gives each test a folder of its own under the system's temporary directory and removes it with
// all its contents afterwards. The process id in the name keeps test processes running side by
// side apart. Tests within one process reuse the same name one after another, so files left by one
// would be seen by the next if the destructor did not clear them.
class GestureFilesTest : public ::testing::Test {
protected:
    GestureFilesTest()
        : dir_(std::filesystem::temp_directory_path() / ("gesture-json-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "gestures");
    }
    ~GestureFilesTest() override { std::filesystem::remove_all(dir_); }

    // The stream is a temporary, so it is flushed and closed at the end of its statement, before a
    // loader opens the path. No folder is created here: a name under gestures/ works because the
    // constructor made that folder.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    std::filesystem::path dir_;
};

TEST_F(GestureFilesTest, BrokenSettingsFileKeepsTheCurrentBands) {
    EvaluationAccuracySettings settings;
    const auto before = settings.accuracyInfos.size();
    // The texts fail in different ways: not JSON, an empty list, an entry without its texts, a
    // colour that is not hex, a limit of 5, and unknown keys inside an entry and at the top. Each
    // turn has its own LogCapture, so exactly one error is expected per text.
    for (
        const char* text :
        {"not json", R"({"accuracyInfos": []})", R"({"accuracyInfos": [{"MaxAccuracy": 1}]})",
         R"({"accuracyInfos": [{"MaxAccuracy": 2, "mainText": "A", "accuracyText": "{0}",
                                 "mainTextColor": "red"}]})",
         R"({"accuracyInfos": [{"MaxAccuracy": 5, "mainText": "A", "accuracyText": "{0}"}]})",
         R"({"accuracyInfos": [{"MaxAccuracy": 1, "mainText": "A", "accuracyText": "{0}", "colour": "#FFFFFF"}]})",
         R"({"accuracyInfo": []})"}) {
        test::LogCapture log;
        EXPECT_FALSE(LoadEvaluationAccuracySettings(Write("Settings.json", text), settings)) << text;
        EXPECT_EQ(settings.accuracyInfos.size(), before);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << text;
    }
    // One capture spans both calls, so the two errors are one for each path that cannot be read.
    test::LogCapture log;
    EXPECT_FALSE(LoadEvaluationAccuracySettings(dir_ / "missing.json", settings));
    EXPECT_FALSE(LoadEvaluationAccuracySettings(dir_ / "gestures", settings));  // a folder
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

TEST_F(GestureFilesTest, SettingsThatStrandAPerfectDrawingAreWarnedAbout) {
    EvaluationAccuracySettings settings;
    test::LogCapture log;
    // Warnings do not stop the load, and the bands stay in the order given. Band B can never be
    // picked, because an accuracy below 0.5 is also below 0.8 and A comes first. An accuracy of 1
    // finds no limit above it and would fall back to A.
    ASSERT_TRUE(LoadEvaluationAccuracySettings(Write("Settings.json", R"({"accuracyInfos": [
            {"MaxAccuracy": 0.8, "mainText": "A", "accuracyText": "{0}"},
            {"MaxAccuracy": 0.5, "mainText": "B", "accuracyText": "{0}"},
            {"MaxAccuracy": 1.0, "mainText": "C", "accuracyText": "{0}"}]})"),
                                               settings));
    EXPECT_EQ(settings.accuracyInfos.size(), 3u);
    // The entries give no colours, so the text colour falls back to opaque white.
    EXPECT_EQ(settings.accuracyInfos[0].mainTextColor, glm::vec4(1.0f));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);  // out of order, and 1.0 is not above a perfect 1
}

TEST_F(GestureFilesTest, WeaponListLeavesOutEntriesItCannotUse) {
    // The file lies in gestures/ while the list below says Gestures/Good without an extension, so
    // the lookup made by GesturePatternsFromContent has to turn one into the other.
    Write("gestures/Good.json", R"({"id": "Good", "lines": [{"points": [[0, 0], [1, 1]]}]})");
    Write("gestures/Bad.json", R"({"id": "Bad", "lines": []})");
    const auto list = Write("Gestures.json", R"({"patternsPresets": [
        {"gesturePattern": "Gestures/Good", "weapon3DBestAccuracy": "Prefabs/Weapons/PerfectGood", "weaponIcon": "Icons/Good"},
        {"gesturePattern": "Gestures/Bad"},
        {"gesturePattern": "Gestures/Missing"},
        {"weaponIcon": "Icons/NoTemplate"},
        {"gesturePattern": "Gestures/Good", "weaponIkon": "Icons/Good"},
        {"gesturePattern": "Gestures/Good"}], "patternPresets": []})");
    test::LogCapture log;
    int faults = 0;
    const auto infos = LoadGestureInfos(list, GesturePatternsFromContent(dir_), &faults);
    EXPECT_EQ(faults, 5);  // Bad, Missing, the entry with no template, weaponIkon, patternPresets
    EXPECT_EQ(log.Count("\"weaponIkon\" is not a known field"), 1);
    EXPECT_EQ(log.Count("\"patternPresets\" is not a known field"), 1);
    // The first and the last entry remain. The one with weaponIkon is dropped although its
    // template is good, while the unknown key at the top level counts as a fault without costing
    // any entry.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].gesturePattern->id, "Good");
    EXPECT_EQ(infos[0].weapon3DBestAccuracy, "Prefabs/Weapons/PerfectGood");
    EXPECT_EQ(infos[0].weaponIcon, "Icons/Good");
    EXPECT_EQ(infos[1].gesturePattern, infos[0].gesturePattern);  // read once, shared
    EXPECT_EQ(infos[1].weapon3DBestAccuracy, "");
    EXPECT_GE(log.Count(eng::LogLevel::Error), 3);
}

}  // namespace
}  // namespace ink
