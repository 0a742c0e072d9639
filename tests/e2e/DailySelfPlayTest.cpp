// Self-play over simulated days: the real program started once a day with --date on the same save
// folder. The daily reward walks its list one day at a time, the missions are drawn afresh each day,
// the chest room is entered, and the save files, the analytics log and the currency bar agree
// with what was paid.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "PlayLog.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::vector<playlog::Entry> entries;
};

GameRun Game(const std::string& arguments, const std::string& environment = "") {
    e2e::GameProcess process = e2e::RunGameProcess(arguments, environment);
    GameRun run;
    run.exitCode = process.exitCode;
    run.out = std::move(process.output);
    run.entries = playlog::Read(run.out);
    return run;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

std::vector<nlohmann::json> ReadAnalytics(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) events.push_back(nlohmann::json::parse(l));
    return events;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string Date(int day) {  // 2027-03-01 is day 0
    char text[32];
    std::snprintf(text, sizeof text, "2027-03-%02d", day + 1);
    return text;
}

TEST(DailySelfPlayTest, TenDaysWalkTheDailyListOnceADayAndRedrawTheMissions) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    test::TempDir dir;
    // Level-ups and the result bar pay nothing here, so every coin before a START is in the log.
    const playlog::OnlyResultsPay content;
    const auto args = [&](int day, int frames) {
        return "--headless --fixed-step --autoplay --frames " + std::to_string(frames) + " --seed " +
               std::to_string(day + 1) + " --save-dir " + dir.path().string() + " --date " + Date(day) + "T09:00:00";
    };
    // The install: the first launch offers no daily reward.
    const GameRun first = Game(args(0, 600), content.Environment());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(Count(first.out, "daily "), 0) << first.out;

    const fs::path rewardsFile = dir.path() / "DailyRewardPlayerData.save";
    const fs::path statsFile = dir.path() / "default.save";
    const auto dailyData = ReadJson(fs::path(INKBRAWL_SOURCE_DIR) / "content/data/DailyRewardData.json");
    int missionClaims = 0;
    int chestRoomVisits = 0;
    for (int day = 1; day <= 10; ++day) {
        SCOPED_TRACE("day " + Date(day));
        const nlohmann::json before = ReadJson(statsFile);
        const GameRun run = Game(args(day, 4000), content.Environment());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        chestRoomVisits += static_cast<int>(playlog::ChestRoomVisits(run.out).size());
        // One daily reward, the next of the list.
        std::vector<const playlog::Entry*> daily;
        for (const auto& e : run.entries)
            if (e.dailyIndex >= 0) daily.push_back(&e);
        ASSERT_EQ(daily.size(), 1u) << run.out;
        EXPECT_EQ(daily[0]->dailyIndex, day - 1);
        const nlohmann::json rewards = ReadJson(rewardsFile);
        EXPECT_EQ(rewards.value("NEXT_TO_RECEIVE_INDEX", -1), day);
        EXPECT_EQ(rewards.value("LAST_RECEIVE_DATE_TIME", std::string()).substr(0, 10), Date(day));
        EXPECT_EQ(rewards.value("DAYS_IN_GAME", 0), day + 1);

        // Today's missions, drawn today; the day's claims counted from nothing.
        const nlohmann::json stats = ReadJson(statsFile);
        EXPECT_EQ(stats.value("last_active_daily_mission_date", std::string()).substr(0, 10), Date(day));
        // Each claim is paid, counted and reported together; one pressed as the run ends may still
        // have been in flight.
        int paidToday = 0;
        for (const auto& e : ReadAnalytics(dir.path() / "analytics.jsonl"))
            if (e["event"] == "daily_mission_claimed" && e["time"].get<std::string>().substr(0, 10) == Date(day))
                ++paidToday;
        missionClaims += paidToday;
        EXPECT_EQ(stats.value("current_completed_daily_missions_count", -1), paidToday) << run.out;
        const int pressed = Count(run.out, "mission: type=");
        EXPECT_TRUE(pressed == paidToday || pressed == paidToday + 1) << run.out;

        // The bar at the first START: the last run's balance plus what the daily reward and the menu
        // paid and spent before it (a chest's content is paid by its reward popup, not counted here).
        const std::string kind = dailyData["rewards"][day - 1];
        if (kind.find("Chest") != std::string::npos) continue;
        // A run that ended on a result screen has its plain claim paid at the next start.
        int coins = before.value("currency_count_Coins", 0) + std::max(0, before.value("unclaimed_result_Coins", 0));
        int gems = before.value("currency_count_Gems", 0) + std::max(0, before.value("unclaimed_result_Gems", 0));
        for (const auto& e : run.entries) {
            if (e.menu) {
                EXPECT_EQ(e.menu->coins, coins) << run.out;
                EXPECT_EQ(e.menu->gems, gems) << run.out;
                break;
            }
            coins += e.coinsChange;
            gems += e.gemsChange;
        }
    }
    EXPECT_GE(missionClaims, 3) << "self-play claims finished missions on most days";
    // The keys of the daily list and the missions open the chest room within the ten days.
    EXPECT_GE(chestRoomVisits, 1);

    // The analytics log: one daily claim per day in the list's order, one event per mission claim.
    int dailyEvents = 0, missionEvents = 0;
    for (const auto& e : ReadAnalytics(dir.path() / "analytics.jsonl")) {
        if (e["event"] == "daily_reward_claimed") {
            EXPECT_EQ(e["params"]["index"].get<double>(), dailyEvents);
            EXPECT_EQ(e["time"].get<std::string>().substr(0, 10), Date(dailyEvents + 1));
            ++dailyEvents;
        }
        if (e["event"] == "daily_mission_claimed") ++missionEvents;
    }
    EXPECT_EQ(dailyEvents, 10);
    EXPECT_EQ(missionEvents, missionClaims);
}

// --date must be a date; INKBRAWL_DATE that is not one is only logged, and the game starts.
TEST(DailySelfPlayTest, AMalformedDateIsRefusedOnTheCommandLineAndIgnoredFromTheEnvironment) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    test::TempDir dir;
    const std::string save = " --headless --frames 1 --save-dir " + dir.path().string();
    for (const char* bad : {"2027-13-01", "2027-02-30", "tomorrow", "2027-03-01T25:00:00", "2027-3-1", ""}) {
        const GameRun run = Game(std::string("--date '") + bad + "'" + save);
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.out.find("--date needs a date"), std::string::npos) << run.out;
    }
    EXPECT_EQ(Game("--date 2027-03-01" + save).exitCode, 0);
    const GameRun env = Game(save, "INKBRAWL_DATE=soon");
    EXPECT_EQ(env.exitCode, 0) << env.out;
    EXPECT_NE(env.out.find("INKBRAWL_DATE=\"soon\" is not a date"), std::string::npos) << env.out;
}

}  // namespace
