// The real program, headless, playing itself: what a player would find afterwards in the save
// folder and the analytics log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PlayLog.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

namespace fs = std::filesystem;

using playlog::Match;

struct PlayResult {
    int exitCode = -1;
    std::string out, err;
    std::vector<playlog::Entry> entries;
    std::vector<Match> matches;
};

PlayResult Play(const std::string& arguments, const std::string& environment = "") {
    const fs::path errFile =
        fs::temp_directory_path() / ("inkbrawl-e2e-" + std::to_string(::getpid()) + ".err");
    const std::string command = environment + " SDL_AUDIODRIVER=dummy " INKBRAWL_BINARY_DIR "/inkbrawl " +
                                arguments + " 2>" + errFile.string();
    PlayResult run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    fs::remove(errFile);

    run.entries = playlog::Read(run.out);
    run.matches = playlog::Matches(run.entries);
    return run;
}

nlohmann::json ReadSave(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
}

std::vector<nlohmann::json> ReadAnalytics(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) events.push_back(nlohmann::json::parse(l));
    return events;
}

std::string Args(const fs::path& dir, int frames, int seed, const std::string& more = "") {
    return "--headless --autoplay --frames " + std::to_string(frames) + " --save-dir " + dir.string() +
           " --seed " + std::to_string(seed) + " " + more;
}

int Value(const nlohmann::json& save, const char* key) {
    return save.value(key, 0);
}

TEST(SelfPlayTest, PlaysMatchesAndTheFilesAgreeWithWhatTheScreensShowed) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    test::TempDir dir;
    const playlog::OnlyResultsPay content;
    const PlayResult run = Play(Args(dir.path(), 9000, 3), content.Environment());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.matches.size(), 3u) << run.out;

    int wins = 0, videos = 0;
    for (const Match& m : run.matches) {
        wins += m.win ? 1 : 0;
        videos += m.byVideo ? 1 : 0;
    }
    EXPECT_GE(videos, 1) << "self-play claims every second result by video";
    EXPECT_GE(playlog::ExpectBarMovesAsShown(run.entries, playlog::CoinsVideoMultiplier()), 2) << run.out;
    const auto save = ReadSave(dir.path() / "default.save");
    const int matches = static_cast<int>(run.matches.size());
    // A run may end on a result screen: that match is booked but not yet claimed.
    EXPECT_GE(Value(save, "player_battles_count"), matches);
    EXPECT_LE(Value(save, "player_battles_count"), matches + 1);
    // The bar the player saw at the last START is what the save held then; only pick-ups of a match
    // still running can have come since.
    const playlog::Menu* last = nullptr;
    for (const auto& e : run.entries)
        if (e.menu) last = &*e.menu;
    ASSERT_NE(last, nullptr);
    EXPECT_GE(Value(save, "currency_count_Coins"), last->coins);
    EXPECT_EQ(Value(save, "sessions_count"), 1);

    // Every video claim was an ad watched to its end.
    int watched = 0;
    for (const auto& e : ReadAnalytics(dir.path() / "analytics.jsonl"))
        if (e["event"] == "video_ads_watch" && e["params"]["result"] == "watched") ++watched;
    EXPECT_GE(watched, videos);
    // One start per level built, one finish per match, in the order they were played.
    const auto events = ReadAnalytics(dir.path() / "analytics.jsonl");
    std::vector<std::string> started, finished;
    for (const auto& e : events) {
        const std::string name = e["event"];
        if (name == "level_start") started.push_back(e["params"]["level"]);
        if (name != "level_finish") continue;
        ASSERT_EQ(started.size(), finished.size() + 1) << "a finish without its own start";
        EXPECT_EQ(e["params"]["level"], started.back());
        if (finished.size() < run.matches.size()) {
            EXPECT_EQ(e["params"]["result"], run.matches[finished.size()].win);
            EXPECT_EQ(e["params"]["time"].get<double>(), run.matches[finished.size()].time);
        }
        finished.push_back(e["params"]["level"]);
    }
    ASSERT_GE(finished.size(), run.matches.size());
    ASSERT_LE(finished.size(), run.matches.size() + 1);
    EXPECT_LE(started.size(), finished.size() + 1);
    for (std::size_t i = 0; i < run.matches.size(); ++i) EXPECT_EQ(finished[i], run.matches[i].level);
}

TEST(SelfPlayTest, TheTracedWeaponWinsByPushingTheBotOffThePlainArena) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    // The plain walkway has no hazards: a win there is a bot knocked over its end.
    test::TempDir dir;
    const PlayResult run = Play(Args(dir.path(), 4000, 2));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int plainWins = 0;
    for (const Match& m : run.matches) plainWins += m.win && m.level == "Platform" ? 1 : 0;
    EXPECT_GE(plainWins, 1) << run.out;
}

TEST(SelfPlayTest, ARestartContinuesAtTheSamePlace) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    test::TempDir dir;
    const PlayResult first = Play(Args(dir.path(), 2000, 5));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto before = ReadSave(dir.path() / "default.save");
    auto events = ReadAnalytics(dir.path() / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    // The run may stop between a finished match (booked at once, reported after the slow motion)
    // and the build of the next level; only a run that stopped inside a level must come back to
    // that very level.
    int reported = 0;
    for (const auto& e : events) reported += e["event"] == "level_finish" ? 1 : 0;
    const bool stoppedInsideALevel =
        events.back()["event"] == "level_start" && Value(before, "player_battles_count") == reported;
    const std::string lastBuilt = [&] {
        std::string last;
        for (const auto& e : events)
            if (e["event"] == "level_start") last = e["params"]["level"];
        return last;
    }();

    // Two restarts in a row: neither may move the player on or lose the place.
    std::string builtOnRestart[2];
    nlohmann::json placeOnRestart[2];
    for (int i = 0; i < 2; ++i) {
        const PlayResult again = Play(Args(dir.path(), 10, 6 + i));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        events = ReadAnalytics(dir.path() / "analytics.jsonl");
        ASSERT_EQ(events.back()["event"], "level_start");
        builtOnRestart[i] = events.back()["params"]["level"];
        placeOnRestart[i] = ReadSave(dir.path() / "default.save");
    }
    EXPECT_EQ(builtOnRestart[1], builtOnRestart[0]);
    for (const char* key : {"current_location_index", "current_location_level_index"})
        EXPECT_EQ(Value(placeOnRestart[1], key), Value(placeOnRestart[0], key)) << key;
    if (stoppedInsideALevel) {
        EXPECT_EQ(builtOnRestart[0], lastBuilt);
        for (const char* key : {"current_location_index", "current_location_level_index"})
            EXPECT_EQ(Value(placeOnRestart[0], key), Value(before, key)) << key;
    }
    EXPECT_EQ(Value(placeOnRestart[1], "sessions_count"), 3);
}

TEST(SelfPlayTest, OfflineTheMatchNeverStarts) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    test::TempDir dir;
    const PlayResult run = Play(Args(dir.path(), 900, 1, "--offline"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.matches.empty());
    EXPECT_EQ(Value(ReadSave(dir.path() / "default.save"), "player_battles_count"), 0);
    EXPECT_NE(run.err.find("no internet connection"), std::string::npos);
}

TEST(SelfPlayTest, BrokenGameDataStopsStartUpWithOneClearMessage) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    struct Case {
        const char* what;
        const char* file;
        std::function<void(nlohmann::json&)> breakIt;
        const char* mentions;
    };
    const Case cases[] = {
        {"a location without levels", "LocationSettings.json",
         [](nlohmann::json& j) { j["_locationInfos"][1]["LocationLevels"] = nlohmann::json::array(); },
         "_locationInfos[1].LocationLevels"},
        {"a bot type without settings", "BotSettings.json",
         [](nlohmann::json& j) {
             auto& infos = j["botInfos"];
             for (auto it = infos.begin(); it != infos.end(); ++it)
                 if ((*it)["Type"] == "Hard") {
                     infos.erase(it);
                     break;
                 }
         },
         "Hard"},
        {"a level that does not exist", "LocationSettings.json",
         [](nlohmann::json& j) {
             j["_locationInfos"][0]["LocationLevels"][0]["LevelTemplate"] = "Prefabs/Levels/Nowhere";
         },
         "Prefabs/Levels/Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir content;
        fs::copy(fs::path(INKBRAWL_SOURCE_DIR) / "content", content.path(), fs::copy_options::recursive);
        const fs::path file = content.path() / "data" / c.file;
        nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
        c.breakIt(j);
        std::ofstream(file) << j.dump(2);
        test::TempDir saves;
        const PlayResult run =
            Play(Args(saves.path(), 60, 1), "INKBRAWL_CONTENT_DIR=" + content.path().string());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.matches.empty());
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(saves.path() / "default.save"));
    }
}

}  // namespace
