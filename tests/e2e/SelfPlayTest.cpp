// The real program, headless, playing itself: what a player would find afterwards in the save
// folder and the analytics log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <map>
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
    // The first run must stop inside a level, not between a finished match (booked at once, reported
    // after the slow motion) and the build of the next one: the stop is moved on until it does.
    std::unique_ptr<test::TempDir> dir;
    nlohmann::json before;
    std::vector<nlohmann::json> events;
    bool stoppedInsideALevel = false;
    for (int frames = 2000; frames < 4000 && !stoppedInsideALevel; frames += 137) {
        dir = std::make_unique<test::TempDir>();
        const PlayResult first = Play(Args(dir->path(), frames, 5));
        ASSERT_EQ(first.exitCode, 0) << first.err;
        before = ReadSave(dir->path() / "default.save");
        events = ReadAnalytics(dir->path() / "analytics.jsonl");
        ASSERT_FALSE(events.empty());
        int reported = 0;
        for (const auto& e : events) reported += e["event"] == "level_finish" ? 1 : 0;
        stoppedInsideALevel = reported >= 1 && events.back()["event"] == "level_start" &&
                              Value(before, "player_battles_count") == reported;
    }
    ASSERT_TRUE(stoppedInsideALevel) << "no stop between 2000 and 4000 frames fell inside a level";
    const std::string lastBuilt = [&] {
        std::string last;
        for (const auto& e : events)
            if (e["event"] == "level_start") last = e["params"]["level"];
        return last;
    }();

    // Two restarts in a row: neither may move the player on or lose the place.
    for (int i = 0; i < 2; ++i) {
        const PlayResult again = Play(Args(dir->path(), 10, 6 + i));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        events = ReadAnalytics(dir->path() / "analytics.jsonl");
        ASSERT_EQ(events.back()["event"], "level_start");
        EXPECT_EQ(events.back()["params"]["level"], lastBuilt) << "restart " << i;
        const auto place = ReadSave(dir->path() / "default.save");
        for (const char* key : {"current_location_index", "current_location_level_index"})
            EXPECT_EQ(Value(place, key), Value(before, key)) << key << ", restart " << i;
        EXPECT_EQ(Value(place, "sessions_count"), 2 + i);
    }
}

// Starts the game and kills it (SIGKILL, as a phone kills an app) as soon as `until` holds, polling
// while it plays. Returns false when the game ended first.
bool PlayUntilKilled(const std::string& arguments, const std::function<bool()>& until) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const std::string command = "exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                    "ASAN_OPTIONS=detect_leaks=0 " INKBRAWL_BINARY_DIR "/inkbrawl " +
                                    arguments + " >/dev/null 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        if (until()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return true;
        }
        ::usleep(2000);
    }
}

// The vault's crates pay 40 coins and 2 gems in all, credited as they break. Wherever the game stops
// inside the vault, the replayed vault pays only what was not paid yet.
TEST(SelfPlayTest, TheVaultsPickUpsArePaidOnceWhereverTheGameStops) {
    constexpr int kVaultCoins = 40, kVaultGems = 2;
    const auto inTheVaultWithSomePaid = [](const fs::path& save) {
        std::error_code error;
        if (!fs::exists(save, error)) return false;
        nlohmann::json j;
        try {
            j = ReadSave(save);
        } catch (const nlohmann::json::exception&) {
            return false;  // read while it was being replaced
        }
        return Value(j, "currency_count_Coins") > 0 && Value(j, "current_location_level_index") == 2;
    };
    enum class Stop { EndOfRun, Kill };
    for (const Stop stop : {Stop::EndOfRun, Stop::Kill}) {
        SCOPED_TRACE(stop == Stop::Kill ? "killed" : "stopped");
        test::TempDir dir;
        // A new player placed at the vault of the first location.
        std::ofstream(dir.path() / "default.save") << R"({"current_location_index":2,"current_location_level_index":2})";
        const fs::path save = dir.path() / "default.save";
        if (stop == Stop::EndOfRun) {
            ASSERT_EQ(Play(Args(dir.path(), 500, 1)).exitCode, 0);
        } else {
            ASSERT_TRUE(PlayUntilKilled("--fixed-step --autoplay --seed 1 --frames 3000 --save-dir " +
                                            dir.path().string(),
                                        [&] { return inTheVaultWithSomePaid(save); }));
        }
        ASSERT_TRUE(inTheVaultWithSomePaid(save)) << ReadSave(save).dump();

        const PlayResult rest = Play(Args(dir.path(), 2500, 2));
        ASSERT_EQ(rest.exitCode, 0) << rest.err;
        // The menu after the replayed vault shows everything it paid, once.
        bool vaultDone = false;
        const playlog::Menu* after = nullptr;
        // Besides the vault: the second start's daily reward, and what the menu spent of it.
        int menuCoins = 0, menuGems = 0;
        for (const auto& e : rest.entries) {
            if (e.match && e.match->level == "BonusVault") vaultDone = true;
            if (vaultDone && e.menu && !after) after = &*e.menu;
            if (!after) menuCoins += e.coinsChange, menuGems += e.gemsChange;
        }
        ASSERT_NE(after, nullptr) << rest.out;
        EXPECT_EQ(after->coins - menuCoins, kVaultCoins);
        EXPECT_EQ(after->gems - menuGems, kVaultGems);
    }
}

// Counters stored at the limit of int stay there: none wraps round to a negative number.
TEST(SelfPlayTest, CountersAtTheirLimitStayThere) {
    test::TempDir dir;
    // (The result and bonus progress bars start over when full; they are not counters.)
    const char* keys[] = {"player_battles_count", "player_wins_count", "sessions_count"};
    nlohmann::json save = {{"current_location_index", 2}};
    for (const char* key : keys) save[key] = std::numeric_limits<int>::max();
    std::ofstream(dir.path() / "default.save") << save.dump();
    // Long enough for two matches after the daily reward a returning player is offered.
    const PlayResult run = Play(Args(dir.path(), 7000, 3));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(run.matches.size(), 2u) << run.out;
    const auto after = ReadSave(dir.path() / "default.save");
    for (const char* key : keys) EXPECT_EQ(Value(after, key), std::numeric_limits<int>::max()) << key;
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

// The fight camera keeps both fighters in the picture, and a bot neither wins nor loses for a
// player who only draws: from their own self-play styles, over a few seeds.
TEST(SelfPlayTest, TheKeysOfTheResultBarOpenTheChestRoomThroughItsButtons) {
    INK_SKIP_ON_WEB("it starts the desktop game");
    test::TempDir dir;
    const PlayResult run = Play(Args(dir.path(), 20000, 3));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto visits = playlog::ChestRoomVisits(run.out);
    ASSERT_GE(visits.size(), 1u) << "no chest room visit in " << run.matches.size() << " matches\n" << run.out;
    for (const auto& v : visits) {
        SCOPED_TRACE("visit " + std::to_string(v.visit));
        EXPECT_GE(v.keysBefore, 3) << "offered only with the keys";
        EXPECT_GE(v.keysAfter, v.keysBefore - 3) << "3 keys spent, key tiles may give some back";
        EXPECT_LE(v.videos, 2);
        EXPECT_EQ(v.rewards, 3 * (1 + v.videos)) << "every key of every stage it reached was used";
    }
    // Closed properly: nothing of the visit is left open or owed.
    const auto save = ReadSave(dir.path() / "default.save");
    ASSERT_TRUE(save.contains("chest_room_visit"));
    EXPECT_TRUE(save["chest_room_visit"]["visit"].is_null());
    EXPECT_TRUE(save["chest_room_visit"]["owed"].empty());
}

TEST(SelfPlayTest, TheCameraKeepsBothFightersInViewAndAnIdlePlayerRarelyWins) {
    const std::regex viewLine(R"(view \d+: fight_frames=(\d+) both_in_view=(\d+))");
    long fightFrames = 0, framed = 0;
    int idleMatches = 0, idleWins = 0;
    for (int seed : {11, 12}) {
        for (const char* style : {"normal", "still"}) {
            test::TempDir dir;
            // Standing still is judged on the normal levels: in the training locations the player
            // starts a step further in, so that a newcomer who stands still is not pushed off.
            if (std::string(style) == "still")
                std::ofstream(dir.path() / "default.save") << nlohmann::json{{"current_location_index", 2}}.dump();
            const PlayResult run =
                Play(Args(dir.path(), 12000, seed, std::string("--autoplay-style ") + style));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            std::istringstream lines(run.out);
            for (std::string l; std::getline(lines, l);) {
                std::smatch m;
                if (!std::regex_match(l, m, viewLine)) continue;
                fightFrames += std::stol(m[1]);
                framed += std::stol(m[2]);
            }
            if (std::string(style) != "still") continue;
            for (const Match& m : run.matches) {
                if (m.level == "BonusVault") continue;  // no bot there
                ++idleMatches;
                idleWins += m.win ? 1 : 0;
            }
        }
    }
    ASSERT_GT(fightFrames, 2000);
    EXPECT_GE(static_cast<double>(framed) / static_cast<double>(fightFrames), 0.98)
        << framed << " of " << fightFrames << " fight frames had both fighters in view";
    ASSERT_GE(idleMatches, 10);
    EXPECT_LE(idleWins * 5, idleMatches) << idleWins << " of " << idleMatches << " won by standing still";
}

}  // namespace

namespace {

// "upgrade: card=Force level=2 ..." / "skin: bought=top_hat ..." / "fighter: force=350.0 speed=3.00 skin=x"
struct Spending {
    std::map<std::string, int> upgrades;
    std::vector<std::string> skins;
    struct Fighter {
        double force, speed;
        std::string skin;
        bool afterSkin;
    };
    std::vector<Fighter> fighters;
};

Spending ReadSpending(const std::string& out) {
    static const std::regex upgrade(R"(upgrade: card=(\w+) level=\d+ price=\d+ coins=-?\d+)");
    static const std::regex skin(R"(skin: bought=(\w+) price=\d+ coins=-?\d+)");
    static const std::regex fighter(R"(fighter: force=([\d.]+) speed=([\d.]+) skin=(\w+))");
    Spending s;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, upgrade)) ++s.upgrades[m[1]];
        if (std::regex_match(l, m, skin)) s.skins.push_back(m[1]);
        if (std::regex_match(l, m, fighter))
            s.fighters.push_back({std::stod(m[1]), std::stod(m[2]), m[3], !s.skins.empty()});
    }
    return s;
}

}  // namespace

TEST(SelfPlayTest, SpendsOnUpgradesAndASkinAndTheFighterShowsIt) {
    test::TempDir dir;
    const PlayResult run = Play(Args(dir.path(), 14000, 3));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Spending spent = ReadSpending(run.out);
    ASSERT_GE(spent.upgrades["Force"], 1) << run.out;
    ASSERT_GE(spent.upgrades["Speed"], 1) << run.out;
    // The missions pay too, so a second skin may be bought before the run ends.
    ASSERT_GE(spent.skins.size(), 1u) << run.out;

    // Every tap that bought a level is in the file.
    const auto idle = ReadSave(dir.path() / "IdleData.save");
    EXPECT_EQ(Value(idle, "FORCE_LEVEL"), spent.upgrades["Force"]);
    EXPECT_EQ(Value(idle, "SPEED_LEVEL"), spent.upgrades["Speed"]);
    EXPECT_EQ(Value(idle, "MONEY_LEVEL"), spent.upgrades["Money"]);
    const auto skins = ReadSave(dir.path() / "SkinsPlayerData.save");
    EXPECT_EQ(skins.at(spent.skins.back()).value("skinState", -1), 2) << "the last skin bought is the one worn";

    // The first match's fighter against the last one's: stronger, faster, and dressed in the skin.
    ASSERT_GE(spent.fighters.size(), 2u);
    const auto& first = spent.fighters.front();
    const auto& last = spent.fighters.back();
    EXPECT_TRUE(last.afterSkin);
    EXPECT_GT(last.force, first.force);
    EXPECT_GT(last.speed, first.speed);
    EXPECT_EQ(first.skin, "classic");
    EXPECT_EQ(last.skin, spent.skins.back());
}
