#pragma once
// What self-play printed, read back: the currency bar it saw at each START and the amounts each result
// screen showed, with how they were claimed. The e2e tests hold the save files against these.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace playlog {

struct Match {
    std::string level;
    bool win = false;
    int time = 0, coins = 0, gems = 0, pickedCoins = 0, pickedGems = 0;
    bool byVideo = false;
};

struct Menu {
    int coins = 0, gems = 0;
};

// One line of self-play's log: a menu, a match, or coins spent or collected in the menu (an upgrade
// or a skin bought: minus its price; the income popup: plus the income; a daily reward or a mission
// claimed: plus its coins or gems, with fromDaily set).
struct Entry {
    std::optional<Menu> menu;
    std::optional<Match> match;
    int coinsChange = 0;
    int gemsChange = 0;
    bool fromDaily = false;
    std::string dailyReward;  // a daily reward's line: what it was ("coins:100", "chest", "skin")
    int dailyIndex = -1;
};

inline std::vector<Entry> Read(const std::string& out) {
    static const std::regex matchLine(
        R"(match (\d+): level=(\S+) result=(win|loss) time=(\d+)s coins=(-?\d+) gems=(-?\d+) picked_coins=(-?\d+) picked_gems=(-?\d+) claim=(plain|video))");
    static const std::regex menuLine(R"(menu: coins=(-?\d+) gems=(-?\d+))");
    static const std::regex spendLine(
        R"((?:upgrade: card=\w+ level=\d+|skin: bought=\w+) price=(\d+) coins=-?\d+)");
    static const std::regex incomeLine(R"(income: coins=(\d+))");
    static const std::regex dailyLine(R"(daily \d+: day=\S+ index=(\d+) reward=(\S+))");
    static const std::regex missionLine(R"(mission: type=\w+ reward=(\w+):(\d+) claimed=\d+)");
    // What a daily or mission line pays in coins and gems.
    auto paid = [](Entry& e, const std::string& currency, int amount) {
        e.fromDaily = true;
        if (currency == "coins") e.coinsChange = amount;
        if (currency == "gems") e.gemsChange = amount;
    };
    std::vector<Entry> entries;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, matchLine)) {
            Entry& e = entries.emplace_back();
            e.match = Match{m[2], m[3] == "win", std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]),
                            std::stoi(m[8]), m[9] == "video"};
        } else if (std::regex_match(l, m, menuLine)) {
            entries.emplace_back().menu = Menu{std::stoi(m[1]), std::stoi(m[2])};
        } else if (std::regex_match(l, m, spendLine)) {
            entries.emplace_back().coinsChange = -std::stoi(m[1]);
        } else if (std::regex_match(l, m, incomeLine)) {
            entries.emplace_back().coinsChange = std::stoi(m[1]);
        } else if (std::regex_match(l, m, dailyLine)) {
            Entry e;
            e.dailyIndex = std::stoi(m[1]);
            e.dailyReward = m[2];
            const auto colon = e.dailyReward.find(':');
            if (colon != std::string::npos)
                paid(e, e.dailyReward.substr(0, colon), std::stoi(e.dailyReward.substr(colon + 1)));
            e.fromDaily = true;
            entries.push_back(e);
        } else if (std::regex_match(l, m, missionLine)) {
            Entry e;
            paid(e, m[1], std::stoi(m[2]));
            entries.push_back(e);
        }
    }
    return entries;
}

inline std::vector<Match> Matches(const std::vector<Entry>& entries) {
    std::vector<Match> matches;
    for (const Entry& e : entries)
        if (e.match) matches.push_back(*e.match);
    return matches;
}

// The currency bar moves by exactly what each result screen showed between the START before a match
// and the START after it: the shown amount for a plain claim (the arena's pick-ups, paid as they
// landed, are part of it), the video's multiple of it less the pick-ups for a video claim. Only for a
// game whose result bar and level-ups pay no currency. Returns how many matches were checked.
inline int ExpectBarMovesAsShown(const std::vector<Entry>& entries, int coinsMultiplier) {
    int checked = 0;
    for (std::size_t i = 0; i + 2 < entries.size(); ++i) {
        const Entry &before = entries[i], &result = entries[i + 1];
        if (!before.menu || !result.match) continue;
        // What the menu spent or collected before the next START.
        std::size_t j = i + 2;
        int menuCoins = 0, menuGems = 0;
        while (j < entries.size() && !entries[j].menu && !entries[j].match) {
            menuGems += entries[j].gemsChange;
            menuCoins += entries[j++].coinsChange;
        }
        if (j >= entries.size() || !entries[j].menu) continue;
        const Entry& after = entries[j];
        const Match& m = *result.match;
        SCOPED_TRACE("the result of a match on " + m.level);
        const int coins = (m.byVideo ? coinsMultiplier * m.coins - m.pickedCoins : m.coins) + menuCoins;
        EXPECT_EQ(after.menu->coins - before.menu->coins, coins) << (m.byVideo ? "video claim" : "plain claim");
        // Gems come from the arena's pick-ups; the plain claim takes no more of them.
        if (!m.byVideo) {
            EXPECT_EQ(after.menu->gems - before.menu->gems, m.gems + menuGems);
        }
        ++checked;
    }
    return checked;
}

// One visit of the chest room as self-play reported it.
struct ChestRoomVisit {
    int visit = 0, keysBefore = 0, keysAfter = 0, rewards = 0, videos = 0;
};

inline std::vector<ChestRoomVisit> ChestRoomVisits(const std::string& out) {
    static const std::regex line(R"(chestroom (\d+): keys_before=(-?\d+) keys_after=(-?\d+) rewards=(\d+) video=(\d+))");
    std::vector<ChestRoomVisit> visits;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            visits.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    return visits;
}

// A copy of the game's content whose result bar and level-ups pay no currency, so that every coin
// the bar gains between two STARTs is one the result screen showed.
class OnlyResultsPay {
public:
    OnlyResultsPay() {
        std::filesystem::copy(std::filesystem::path(INKBRAWL_SOURCE_DIR) / "content", dir_.path(), std::filesystem::copy_options::recursive);
        Edit("LevelRewardSettings.json", [](nlohmann::json& j) { j["levelRewardInfos"] = nlohmann::json::array(); });
        Edit("ResultProgress.json", [](nlohmann::json& j) {
            // Nothing on the bar pays: a chest would, through the chest screen.
            for (auto& slot : j["slots"])
                slot = nlohmann::json{{"Currency", {{"CurrencyType", "Coins"}, {"CurrencyValue", 0}}}};
        });
    }
    std::string Environment() const { return "INKBRAWL_CONTENT_DIR=" + dir_.path().string(); }

private:
    void Edit(const char* name, const std::function<void(nlohmann::json&)>& edit) {
        const std::filesystem::path file = dir_.path() / "data" / name;
        if (!std::filesystem::exists(file)) return;
        nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
        edit(j);
        std::ofstream(file) << j.dump(2);
    }
    test::TempDir dir_;
};

// Self-play's layout lines (with --layout-check): the screens it checked and the faults it found.
struct LayoutLog {
    std::vector<std::string> checked, faults;
};
inline LayoutLog ReadLayout(const std::string& out) {
    static const std::regex checkedLine(R"(layout: checked screen=(\S+))");
    static const std::regex faultLine(R"(layout: fault (.*))");
    LayoutLog log;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, checkedLine))
            log.checked.push_back(m[1]);
        else if (std::regex_match(l, m, faultLine))
            log.faults.push_back(m[1]);
    }
    return log;
}

inline int CoinsVideoMultiplier() {
    const auto j = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(INKBRAWL_SOURCE_DIR) / "content" / "data" / "ChooseRewardCoins.json"));
    return static_cast<int>(j["specialValue"].get<double>());
}

}  // namespace playlog
