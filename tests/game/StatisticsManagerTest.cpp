/*
 * Checks the typed statistics that sit on top of the save store. The getters and setters are
 * driven against defaults, across a restart, and against the JSON in default.save, so both the
 * values and the key names are pinned down. Some tests write to the store directly, past the
 * manager, to show that it keeps no copy of its own. The player name has one more source, a
 * provider of texts that is asked when no name is stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/GameTestFixture.h"
#include "src/game/StatisticsManager.h"

namespace ink {
namespace {

using Stats = StatisticsManager;

// Ties a save key to its getter and setter through member pointers, so one loop can run over the
// integer properties. A call needs the object in front: (stats().*p.get)().
struct IntProperty {
    const char* key;
    int (Stats::*get)() const;
    void (Stats::*set)(int);
};

// The order matters within a test: values are handed out from 11 upwards and read back in the same
// order, so the nine entries hold 11 to 19. As the values differ, two properties sharing one key
// would show up. An integer property added here is covered by the default, restart and key checks
// at once.
const IntProperty kIntProperties[] = {
    {"current_result_progress", &Stats::CurrentResultProgress, &Stats::SetCurrentResultProgress},
    {"current_bonus_level_progress", &Stats::CurrentBonusLevelProgress, &Stats::SetCurrentBonusLevelProgress},
    {"player_wins_count", &Stats::PlayerWinsCount, &Stats::SetPlayerWinsCount},
    {"player_battles_count", &Stats::PlayerBattlesCount, &Stats::SetPlayerBattlesCount},
    {"current_location_index", &Stats::CurrentLocationIndex, &Stats::SetCurrentLocationIndex},
    {"current_location_level_index", &Stats::CurrentLocationLevelIndex, &Stats::SetCurrentLocationLevelIndex},
    {"last_rewarded_player_level", &Stats::LastRewardedPlayerLevel, &Stats::SetLastRewardedPlayerLevel},
    {"current_completed_daily_missions_count", &Stats::CurrentCompletedDailyMissionsCount,
     &Stats::SetCurrentCompletedDailyMissionsCount},
    {"current_player_color_index", &Stats::CurrentPlayerColorIndex, &Stats::SetCurrentPlayerColorIndex},
};

// A missing or damaged file makes the parse throw, which fails the test instead of giving an empty
// object.
nlohmann::json ReadDefaultFile(const std::filesystem::path& folder) {
    std::ifstream in(folder / "default.save");
    return nlohmann::json::parse(in);
}

class StatisticsTest : public gametest::GameTest {
protected:
    // Fetched at each call, so no test holds on to an instance across Restart.
    Stats& stats() { return Stats::Instance(); }
};

TEST_F(StatisticsTest, AFreshInstallReadsEveryDefault) {
    for (const IntProperty& p : kIntProperties) EXPECT_EQ((stats().*p.get)(), 0) << p.key;
    EXPECT_FALSE(stats().IsGameRated());
    EXPECT_EQ(stats().LastActiveDailyMissionDate(), eng::DateTime::MinValue());
    EXPECT_EQ(stats().LastBotSettingsResetDate(), eng::DateTime::MinValue());
    EXPECT_EQ(stats().CurrentBotType(), BotType::Easy);
    EXPECT_EQ(stats().PlayerName(), "Player");  // the authored DefaultPlayerName
    for (CurrencyType type : kAllCurrencyTypes) EXPECT_EQ(stats().GetCurrency(type), 0) << ToString(type);
    EXPECT_TRUE(stats().IsMusicEnabled());
    EXPECT_TRUE(stats().IsHapticEnabled());
    // Reading writes nothing.
    Frames(1);
    // The frame before this gives a pending save its chance to reach the disk, so a missing file
    // means that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "default.save"));
}

TEST_F(StatisticsTest, EveryValueSurvivesARestartUnderItsKey) {
    int value = 11;
    for (const IntProperty& p : kIntProperties) (stats().*p.set)(value++);
    stats().SetIsGameRated(true);
    stats().SetLastActiveDailyMissionDate(eng::DateTime(2026, 4, 30, 8, 15, 0));
    stats().SetLastBotSettingsResetDate(eng::DateTime(2026, 5, 1, 0, 0, 1));
    stats().SetCurrentBotType(BotType::Hard);
    stats().SetPlayerName("Inky");
    stats().SetCurrency(CurrencyType::Coins, 150);
    // A negative balance is stored as given; the statistics do not hold it at zero.
    stats().SetCurrency(CurrencyType::Gems, -15);
    stats().SetCurrency(CurrencyType::Keys, 3);
    stats().SetIsMusicEnabled(false);
    stats().SetIsHapticEnabled(false);

    // From here on the values have to come from the file.
    Restart();
    value = 11;
    for (const IntProperty& p : kIntProperties) EXPECT_EQ((stats().*p.get)(), value++) << p.key;
    EXPECT_TRUE(stats().IsGameRated());
    EXPECT_EQ(stats().LastActiveDailyMissionDate(), eng::DateTime(2026, 4, 30, 8, 15, 0));
    EXPECT_EQ(stats().LastBotSettingsResetDate(), eng::DateTime(2026, 5, 1, 0, 0, 1));
    EXPECT_EQ(stats().CurrentBotType(), BotType::Hard);
    EXPECT_EQ(stats().PlayerName(), "Inky");
    EXPECT_EQ(stats().GetCurrency(CurrencyType::Coins), 150);
    EXPECT_EQ(stats().GetCurrency(CurrencyType::Gems), -15);
    EXPECT_EQ(stats().GetCurrency(CurrencyType::Keys), 3);
    EXPECT_FALSE(stats().IsMusicEnabled());
    EXPECT_FALSE(stats().IsHapticEnabled());

    // The keys on disk are the released ones.
    const nlohmann::json file = ReadDefaultFile(dir.path());
    value = 11;
    for (const IntProperty& p : kIntProperties) EXPECT_EQ(file.at(p.key), value++) << p.key;
    EXPECT_EQ(file.at("is_game_rated"), true);
    // Dates are stored as text down to the second, without a time zone.
    EXPECT_EQ(file.at("last_active_daily_mission_date"), "2026-04-30T08:15:00");
    EXPECT_EQ(file.at("last_bot_settings_reset_date"), "2026-05-01T00:00:01");
    // The bot type is stored as its number, Hard being 2. Renumbering the enum would change what
    // existing saves mean.
    EXPECT_EQ(file.at("last_bot_type"), 2);
    EXPECT_EQ(file.at("player_name"), "Inky");
    EXPECT_EQ(file.at("currency_count_Coins"), 150);
    EXPECT_EQ(file.at("currency_count_Gems"), -15);
    EXPECT_EQ(file.at("currency_count_Keys"), 3);
    EXPECT_EQ(file.at("is_music_enabled"), false);
    EXPECT_EQ(file.at("is_haptic_enabled"), false);
}

TEST_F(StatisticsTest, CurrencyKeysEndInTheDeclaredName) {
    EXPECT_EQ(Stats::CurrencyKey(CurrencyType::Keys), "currency_count_Keys");
    // Saved without a file name, the value lands in the same store that the statistics read.
    eng::SaveFiles::Save("currency_count_Keys", 4);
    eng::SaveFiles::Save("currency_count_keys", 99);  // keys are case-sensitive
    EXPECT_EQ(stats().GetCurrency(CurrencyType::Keys), 4);
    stats().SetCurrency(CurrencyType::Gems, 5);
    EXPECT_EQ(eng::SaveFiles::Load<int>("currency_count_Gems", 0), 5);
}

TEST_F(StatisticsTest, NothingIsCached) {
    stats().SetCurrentLocationIndex(4);
    EXPECT_EQ(stats().CurrentLocationIndex(), 4);
    // Another writer of the same store is seen at once.
    eng::SaveFiles::Save(Stats::Keys::CurrentLocationIndex, 5);
    EXPECT_EQ(stats().CurrentLocationIndex(), 5);
    eng::SaveFiles::DeleteKey(Stats::Keys::CurrentLocationIndex);
    // With the key gone the getter gives the default, neither the 5 just deleted nor the 4 set
    // earlier.
    EXPECT_EQ(stats().CurrentLocationIndex(), 0);
}

TEST_F(StatisticsTest, PlayerNameFallsBackToTheTextsOfTheMoment) {
    auto texts = std::make_shared<TextSettings>();
    texts->DefaultPlayerName = "Rookie";
    // The provider hands out the same object each time, so editing texts below changes what the
    // next call sees.
    stats().SetTextSettingsProvider([&] { return texts; });
    EXPECT_EQ(stats().PlayerName(), "Rookie");
    texts->DefaultPlayerName = "Newcomer";
    EXPECT_EQ(stats().PlayerName(), "Newcomer");  // read at each call, not remembered
    stats().SetPlayerName("Inky");
    texts->DefaultPlayerName = "Someone";
    EXPECT_EQ(stats().PlayerName(), "Inky");
    // An empty name is a name too.
    stats().SetPlayerName("");
    EXPECT_EQ(stats().PlayerName(), "");
    stats().SetTextSettingsProvider([] { return std::shared_ptr<const TextSettings>(); });
    // The empty name stored above would still win, so the key has to go before the fallback is
    // reached. With no texts to ask either, the name is the built-in "Player".
    eng::SaveFiles::DeleteKey(Stats::Keys::PlayerName);
    EXPECT_EQ(stats().PlayerName(), "Player");
}

TEST_F(StatisticsTest, AValueOfTheWrongKindReadsAsTheDefault) {
    test::LogCatcher log;
    // Neither text can be read as what its key holds: "many" is not a number and "yesterday" is
    // not a date.
    eng::SaveFiles::Save(Stats::Keys::PlayerWinsCount, std::string("many"));
    eng::SaveFiles::Save(Stats::Keys::LastBotSettingsResetDate, std::string("yesterday"));
    EXPECT_EQ(stats().PlayerWinsCount(), 0);
    EXPECT_EQ(stats().LastBotSettingsResetDate(), eng::DateTime::MinValue());
    // At least one message must name the key; how many reads report it is left open.
    EXPECT_GE(log.Count("player_wins_count"), 1);
    // The next write repairs it.
    stats().SetPlayerWinsCount(stats().PlayerWinsCount() + 1);
    // The bad text read as 0, so the write stored 0 + 1 over it.
    EXPECT_EQ(stats().PlayerWinsCount(), 1);
}

}  // namespace
}  // namespace ink
