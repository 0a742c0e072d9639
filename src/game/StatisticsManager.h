#pragma once
// The player's progress store: every counter, flag and date that survives a restart and has no save
// file of its own, one value per key in the default save file. Nothing is cached: each read asks the
// store and each write goes straight to it (the store writes to disk at the end of the frame).
#include <functional>
#include <memory>
#include <string>

#include "engine/time/DateTime.h"
#include "src/core/Singleton.h"
#include "src/economy/CurrencyType.h"
#include "src/fighters/BotType.h"
#include "src/game/TextSettings.h"

namespace ink {

class StatisticsManager : public Singleton<StatisticsManager> {
public:
    // The keys of the default file. Renaming one loses every player's value.
    struct Keys {
        static constexpr const char* IsGameRated = "is_game_rated";
        static constexpr const char* LastActiveDailyMissionDate = "last_active_daily_mission_date";
        static constexpr const char* LastActiveMissions = "last_active_daily_missions";
        static constexpr const char* CurrentResultProgress = "current_result_progress";
        static constexpr const char* CurrentBonusLevelProgress = "current_bonus_level_progress";
        static constexpr const char* PlayerWinsCount = "player_wins_count";
        static constexpr const char* PlayerBattlesCount = "player_battles_count";
        static constexpr const char* CurrentLocationIndex = "current_location_index";
        static constexpr const char* CurrentLocationLevelIndex = "current_location_level_index";
        static constexpr const char* LastRewardedPlayerLevel = "last_rewarded_player_level";
        static constexpr const char* CurrentCompletedDailyMissionsCount =
            "current_completed_daily_missions_count";
        static constexpr const char* PlayerName = "player_name";
        static constexpr const char* CurrentPlayerColorIndex = "current_player_color_index";
        static constexpr const char* LastBotSettingsResetDate = "last_bot_settings_reset_date";
        static constexpr const char* CurrentBotType = "last_bot_type";
        static constexpr const char* CurrencyCountFormat = "currency_count_{0}";  // + the currency's name
        static constexpr const char* SessionsCount = "sessions_count";            // SessionManager
        static constexpr const char* IsMusicEnabled = "is_music_enabled";         // the sound switch
        static constexpr const char* IsHapticEnabled = "is_haptic_enabled";       // the haptics switch
        static constexpr const char* IsLeftHanded = "is_left_handed";             // mirrored fight controls
        static constexpr const char* IsReducedMotion = "is_reduced_motion";       // no shake, no slow motion
        // What the last result screen still owes, per currency, until it is claimed: in the same file
        // as the balances, so a claim and its clearing are written together.
        static constexpr const char* UnclaimedResultFormat = "unclaimed_result_{0}";
    };

    StatisticsManager() = default;

    bool IsGameRated() const;
    void SetIsGameRated(bool value);
    eng::DateTime LastActiveDailyMissionDate() const;  // the smallest date-time when absent
    void SetLastActiveDailyMissionDate(eng::DateTime value);
    int CurrentResultProgress() const;
    void SetCurrentResultProgress(int value);
    int CurrentBonusLevelProgress() const;
    void SetCurrentBonusLevelProgress(int value);
    int PlayerWinsCount() const;  // the player's level
    void SetPlayerWinsCount(int value);
    int PlayerBattlesCount() const;
    void SetPlayerBattlesCount(int value);
    int CurrentLocationIndex() const;  // global location index, tutorial locations first
    void SetCurrentLocationIndex(int value);
    int CurrentLocationLevelIndex() const;
    void SetCurrentLocationLevelIndex(int value);
    int LastRewardedPlayerLevel() const;
    void SetLastRewardedPlayerLevel(int value);
    int CurrentCompletedDailyMissionsCount() const;
    void SetCurrentCompletedDailyMissionsCount(int value);
    // When none is stored: DefaultPlayerName of the texts, read now (not remembered).
    std::string PlayerName() const;
    void SetPlayerName(const std::string& value);
    int CurrentPlayerColorIndex() const;
    void SetCurrentPlayerColorIndex(int value);
    eng::DateTime LastBotSettingsResetDate() const;
    void SetLastBotSettingsResetDate(eng::DateTime value);
    BotType CurrentBotType() const;  // Easy when absent
    void SetCurrentBotType(BotType value);

    // The live balances, under "currency_count_Coins" and so on; written by ShopManager only.
    int GetCurrency(CurrencyType currencyType) const;
    void SetCurrency(CurrencyType currencyType, int value);
    static std::string CurrencyKey(CurrencyType currencyType);

    // The plain claim of the result screen on show, kept until it is paid, so that a game killed
    // before the claim pays it at the next start (0 when nothing is owed).
    int UnclaimedResult(CurrencyType currencyType) const;
    void SetUnclaimedResult(CurrencyType currencyType, int value);

    bool IsMusicEnabled() const;  // true when absent
    void SetIsMusicEnabled(bool value);
    bool IsHapticEnabled() const;  // true when absent
    void SetIsHapticEnabled(bool value);
    bool IsLeftHanded() const;  // false when absent
    void SetIsLeftHanded(bool value);
    bool IsReducedMotion() const;  // false when absent
    void SetIsReducedMotion(bool value);

    // Where PlayerName finds the texts. By default the Data/TextSettings asset; the game manager points
    // it at the texts it holds. Null (or a provider answering null) means the built-in defaults.
    using TextSettingsProvider = std::function<std::shared_ptr<const TextSettings>()>;
    void SetTextSettingsProvider(TextSettingsProvider provider) {
        textSettingsProvider_ = std::move(provider);
    }

private:
    TextSettingsProvider textSettingsProvider_;
};

}  // namespace ink
