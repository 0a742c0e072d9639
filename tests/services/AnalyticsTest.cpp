/*
 * Follows analytics events from the call to their line in analytics.jsonl. ReportEvent queues an
 * event, Flush moves it on to be sent, and the end of a frame appends it to the file; the level
 * reports of LevelAnalytics need no separate Flush. The tests read the file back to check order,
 * values and recovery from failed writes. Stopping the engine writes what is left in either stage.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/platform/LocalClock.h"
#include "engine/save/SaveFiles.h"
#include "src/services/LevelAnalytics.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace ink {
namespace {

// A missing file gives an empty list, while a malformed line makes parse throw, so reading the log
// also checks that each line is whole JSON.
std::vector<nlohmann::json> ReadLog(const std::filesystem::path& folder) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsTest : public test::EngineTest {
protected:
    // The clock is pinned because time stamps are compared exactly. The clock, the save folder and
    // the analytics state outlive a test, so the destructor resets all three.
    AnalyticsTest() {
        eng::SaveFiles::SetFolder(dir_.path());
        eng::LocalClock::SetOverride(eng::DateTime(2026, 5, 1, 10, 30, 0));
    }
    ~AnalyticsTest() override {
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
        eng::LocalClock::SetOverride(std::nullopt);
    }
    test::TempDir dir_;
};

TEST_F(AnalyticsTest, LevelEventsReachTheLogAtTheEndOfTheFrame) {
    LevelAnalytics::ReportLevelStart("Platform");
    eng::LocalClock::Advance(14);
    LevelAnalytics::ReportLevelFinish("Platform", 12.6f, true);
    // Like the real SDK, the calls return before anything is sent.
    EXPECT_TRUE(ReadLog(dir_.path()).empty());
    EXPECT_EQ(eng::Analytics::SendingCount(), 2u);
    Frames(1);

    const auto lines = ReadLog(dir_.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event": "level_start", "params": {"level": "Platform"},
                                                  "time": "2026-05-01T10:30:00"})"));
    EXPECT_EQ(lines[1]["event"], "level_finish");
    EXPECT_EQ(lines[1]["params"]["level"], "Platform");
    EXPECT_EQ(lines[1]["params"]["result"], true);
    // nlohmann compares 13 and 13.0 as equal, so the type has to be checked on its own. The
    // seconds are rounded to the nearest: 12.6 gives 13 here, and 4.4 gives 4 below.
    EXPECT_TRUE(lines[1]["params"]["time"].is_number_float());
    EXPECT_EQ(lines[1]["params"]["time"].get<double>(), 13.0);  // whole seconds
    EXPECT_EQ(lines[1]["time"], "2026-05-01T10:30:14");
    EXPECT_EQ(eng::Analytics::SendingCount(), 0u);

    // A second batch is appended, not written over the first.
    LevelAnalytics::ReportLevelFinish("Cannon", 4.4f, false);
    Frames(1);
    const auto more = ReadLog(dir_.path());
    ASSERT_EQ(more.size(), 3u);
    EXPECT_EQ(more[2]["params"]["result"], false);
    EXPECT_EQ(more[2]["params"]["time"].get<double>(), 4.0);
}

TEST_F(AnalyticsTest, OnlyFlushedEventsAreSentDuringPlay) {
    eng::Analytics::ReportEvent("video_ads_available", {{"ad_type", "Rewarded"}, {"connection", true}});
    Frames(2);
    EXPECT_TRUE(ReadLog(dir_.path()).empty());
    EXPECT_EQ(eng::Analytics::QueuedCount(), 1u);
    eng::Analytics::Flush();
    Frames(1);
    const auto lines = ReadLog(dir_.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"], nlohmann::json::parse(R"({"ad_type": "Rewarded", "connection": true})"));
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedOnceAndNothingIsLost) {
    test::LogCatcher log;
    // A plain file where the folder should be: every write fails.
    const auto blocked = dir_.path() / "blocked";
    std::ofstream(blocked) << "x";
    // No folder can be made under a plain file. The event stays in the sending stage for three
    // frames with one message logged, and goes out ahead of the next event once the folder can be
    // written.
    eng::SaveFiles::SetFolder(blocked / "saves");
    LevelAnalytics::ReportLevelStart("Platform");
    Frames(3);
    EXPECT_EQ(log.Count("analytics: cannot write"), 1);
    EXPECT_EQ(eng::Analytics::SendingCount(), 1u);

    eng::SaveFiles::SetFolder(dir_.path());
    LevelAnalytics::ReportLevelStart("Cannon");
    Frames(1);
    const auto lines = ReadLog(dir_.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["level"], "Platform");
    EXPECT_EQ(lines[1]["params"]["level"], "Cannon");
}

TEST_F(AnalyticsTest, WhateverTheLogHoldsTheNextEventGetsALineOfItsOwn) {
    const auto file = dir_.path() / "analytics.jsonl";
    const std::string whole = "{\"event\":\"level_start\",\"params\":{},\"time\":\"2026-05-01T10:00:00\"}\n";
    struct Case {
        const char* what;
        std::string before;  // what an earlier run left
        std::size_t lines;   // lines after the new event, the new one last
    };
    // The new event must not be glued to a cut line, so the first case ends with three: the whole
    // line, the cut one and the new one. A dash means no file, and an empty string an empty file.
    const Case cases[] = {
        {"a line cut short by a kill", whole + "{\"event\":\"level_fin", 3},
        {"whole lines", whole, 2},
        {"an empty file", "", 1},
        {"no file", "-", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.before != "-") std::ofstream(file, std::ios::binary) << c.before;
        LevelAnalytics::ReportLevelStart("Cannon");
        Frames(1);
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.lines);
        // Parses without exceptions and looks only at the last line, since a cut line before it is
        // not valid JSON and would make ReadLog throw.
        const auto last = nlohmann::json::parse(lines.back(), nullptr, false);
        ASSERT_FALSE(last.is_discarded()) << lines.back();
        EXPECT_EQ(last["params"]["level"], "Cannon");
    }
}

TEST_F(AnalyticsTest, AFifoInPlaceOfTheLogIsRefusedWithoutWaiting) {
    INK_SKIP_ON_WEB("node's file system has no FIFOs");
    test::LogCatcher log;
    // With no reader, an ordinary open of a FIFO for writing blocks. ReadLog is not used here,
    // because opening it for reading would wait for a writer in the same way.
    ASSERT_EQ(mkfifo((dir_.path() / "analytics.jsonl").c_str(), 0644), 0);
    LevelAnalytics::ReportLevelStart("Platform");
    Frames(2);  // would hang here if the FIFO were opened for writing and waited on
    EXPECT_EQ(log.Count("analytics: cannot write"), 1);
    EXPECT_EQ(eng::Analytics::SendingCount(), 1u);
}

TEST(AnalyticsShutdownTest, QueuedEventsAreWrittenWhenTheEngineStops) {
    test::TempDir dir;
    eng::SaveFiles::SetFolder(dir.path());
    {
        // The engine has a block of its own so that its destructor runs before the checks. By then
        // one event is still queued and the other is waiting for the end of a frame, and both must
        // be written.
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        eng::Analytics::ReportEvent("level_start", {{"level", "Platform"}});  // never flushed
        LevelAnalytics::ReportLevelFinish("Platform", 1.0f, true);            // flushed, frame never ended
    }
    EXPECT_EQ(ReadLog(dir.path()).size(), 2u);
    EXPECT_EQ(eng::Analytics::QueuedCount() + eng::Analytics::SendingCount(), 0u);
    eng::SaveFiles::ResetForTests();
}

TEST_F(AnalyticsTest, AwkwardTextIsWrittenAsValidJsonWithItsMeaningKept) {
    // A hex escape takes in as many hex digits as follow it, so the space after \x01 keeps the
    // first letters of the next word out of the escape.
    const std::string awkward = "say \"hi\"\\ \n\t\x01 caf\xC3\xA9";
    // The bytes FF and FE never occur in valid UTF-8, and by default nlohmann's dump throws on
    // them, so writing this event needs the replacing error handler or its like.
    eng::Analytics::ReportEvent("odd \"name\"", {{"text", awkward},
                                                 {"broken", std::string("a\xFF\xFEz")},
                                                 {"flag", false},
                                                 {"number", 2.5},
                                                 {"whole", 12.0f}});
    eng::Analytics::Flush();
    Frames(1);
    const auto lines = ReadLog(dir_.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "odd \"name\"");
    EXPECT_EQ(lines[0]["params"]["text"], awkward);
    EXPECT_EQ(lines[0]["params"]["broken"], "a\xEF\xBF\xBD\xEF\xBF\xBDz");  // each bad byte a U+FFFD
    EXPECT_EQ(lines[0]["params"]["flag"], false);
    EXPECT_EQ(lines[0]["params"]["number"], 2.5);
    // 12.0 must keep its decimal point in the file, or it would read back as an integer.
    EXPECT_TRUE(lines[0]["params"]["whole"].is_number_float());
}

}  // namespace
}  // namespace ink
