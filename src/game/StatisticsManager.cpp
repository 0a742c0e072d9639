/*
 * Turns each progress value into a load or a save on SaveFiles. The fallback given to a load is
 * what a new player gets: zero for counts and indexes, true for music and haptics, Easy for the
 * bot, the smallest date for dates. Setters store what they are given with no range check, so
 * limits are up to the caller. Balances and unclaimed results build their keys from the currency's
 * name. The one thing held in memory is the text provider, which PlayerName asks when no name is
 * stored.
 */
#include "src/game/StatisticsManager.h"

#include <fmt/format.h>

#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"

namespace ink {

using eng::SaveFiles;

namespace {

// A missing key reads as 0, so callers can't tell a counter never written from one saved as 0.
int LoadInt(const char* key) {
    return SaveFiles::Load<int>(key, 0);
}

}  // namespace

bool StatisticsManager::IsGameRated() const {
    return SaveFiles::Load<bool>(Keys::IsGameRated, false);
}
void StatisticsManager::SetIsGameRated(bool value) {
    SaveFiles::Save(Keys::IsGameRated, value);
}

// With nothing stored the answer is the smallest date, so a comparison with today sees a day long
// past and needs no special case.
eng::DateTime StatisticsManager::LastActiveDailyMissionDate() const {
    return SaveFiles::Load<eng::DateTime>(Keys::LastActiveDailyMissionDate, eng::DateTime::MinValue());
}
void StatisticsManager::SetLastActiveDailyMissionDate(eng::DateTime value) {
    SaveFiles::Save(Keys::LastActiveDailyMissionDate, value);
}

// The currency's name fills the pattern, so Coins is kept under "unclaimed_result_Coins" and each
// currency's debt stands alone.
int StatisticsManager::UnclaimedResult(CurrencyType currencyType) const {
    return SaveFiles::Load<int>(fmt::format(Keys::UnclaimedResultFormat, ToString(currencyType)), 0);
}
void StatisticsManager::SetUnclaimedResult(CurrencyType currencyType, int value) {
    const std::string key = fmt::format(Keys::UnclaimedResultFormat, ToString(currencyType));
    // Zero removes the key instead of storing it. The getter reads a missing key as 0, so callers
    // see no difference: setting 50 saves 50, and setting 0 afterwards deletes the entry.
    if (value == 0)
        SaveFiles::DeleteKey(key);
    else
        SaveFiles::Save(key, value);
}

int StatisticsManager::CurrentResultProgress() const {
    return LoadInt(Keys::CurrentResultProgress);
}
void StatisticsManager::SetCurrentResultProgress(int value) {
    SaveFiles::Save(Keys::CurrentResultProgress, value);
}

int StatisticsManager::CurrentBonusLevelProgress() const {
    return LoadInt(Keys::CurrentBonusLevelProgress);
}
void StatisticsManager::SetCurrentBonusLevelProgress(int value) {
    SaveFiles::Save(Keys::CurrentBonusLevelProgress, value);
}

int StatisticsManager::PlayerWinsCount() const {
    return LoadInt(Keys::PlayerWinsCount);
}
void StatisticsManager::SetPlayerWinsCount(int value) {
    SaveFiles::Save(Keys::PlayerWinsCount, value);
}

int StatisticsManager::PlayerBattlesCount() const {
    return LoadInt(Keys::PlayerBattlesCount);
}
void StatisticsManager::SetPlayerBattlesCount(int value) {
    SaveFiles::Save(Keys::PlayerBattlesCount, value);
}

int StatisticsManager::CurrentLocationIndex() const {
    return LoadInt(Keys::CurrentLocationIndex);
}
void StatisticsManager::SetCurrentLocationIndex(int value) {
    SaveFiles::Save(Keys::CurrentLocationIndex, value);
}

int StatisticsManager::CurrentLocationLevelIndex() const {
    return LoadInt(Keys::CurrentLocationLevelIndex);
}
void StatisticsManager::SetCurrentLocationLevelIndex(int value) {
    SaveFiles::Save(Keys::CurrentLocationLevelIndex, value);
}

int StatisticsManager::LastRewardedPlayerLevel() const {
    return LoadInt(Keys::LastRewardedPlayerLevel);
}
void StatisticsManager::SetLastRewardedPlayerLevel(int value) {
    SaveFiles::Save(Keys::LastRewardedPlayerLevel, value);
}

int StatisticsManager::CurrentCompletedDailyMissionsCount() const {
    return LoadInt(Keys::CurrentCompletedDailyMissionsCount);
}
void StatisticsManager::SetCurrentCompletedDailyMissionsCount(int value) {
    SaveFiles::Save(Keys::CurrentCompletedDailyMissionsCount, value);
}

std::string StatisticsManager::PlayerName() const {
    // A stored name wins. The fallbacks below are returned without being saved, so a player who
    // never chose a name follows later changes of the default text.
    if (auto stored = SaveFiles::TryLoad<std::string>(Keys::PlayerName)) return *stored;
    // A provider, once set, replaces the asset: if it answers null the asset is not tried, and the
    // next step uses the default built into TextSettings, "Player".
    std::shared_ptr<const TextSettings> texts =
        textSettingsProvider_ ? textSettingsProvider_()
                              : eng::Resources::Load<TextSettings>(TextSettings::kAssetPath);
    return texts ? texts->DefaultPlayerName : TextSettings{}.DefaultPlayerName;
}
void StatisticsManager::SetPlayerName(const std::string& value) {
    SaveFiles::Save(Keys::PlayerName, value);
}

int StatisticsManager::CurrentPlayerColorIndex() const {
    return LoadInt(Keys::CurrentPlayerColorIndex);
}
void StatisticsManager::SetCurrentPlayerColorIndex(int value) {
    SaveFiles::Save(Keys::CurrentPlayerColorIndex, value);
}

eng::DateTime StatisticsManager::LastBotSettingsResetDate() const {
    return SaveFiles::Load<eng::DateTime>(Keys::LastBotSettingsResetDate, eng::DateTime::MinValue());
}
void StatisticsManager::SetLastBotSettingsResetDate(eng::DateTime value) {
    SaveFiles::Save(Keys::LastBotSettingsResetDate, value);
}

// The stored key is "last_bot_type", which differs from the method's name; keep it when renaming
// either.
BotType StatisticsManager::CurrentBotType() const {
    return SaveFiles::Load<BotType>(Keys::CurrentBotType, BotType::Easy);
}
void StatisticsManager::SetCurrentBotType(BotType value) {
    SaveFiles::Save(Keys::CurrentBotType, value);
}

// GetCurrency and SetCurrency both take their key from here, so they always meet on the same
// entry. The text from ToString is part of the key: renaming a currency would make its balance
// read 0.
std::string StatisticsManager::CurrencyKey(CurrencyType currencyType) {
    return fmt::format(fmt::runtime(Keys::CurrencyCountFormat), ToString(currencyType));
}

int StatisticsManager::GetCurrency(CurrencyType currencyType) const {
    return SaveFiles::Load<int>(CurrencyKey(currencyType), 0);
}
void StatisticsManager::SetCurrency(CurrencyType currencyType, int value) {
    SaveFiles::Save(CurrencyKey(currencyType), value);
}

bool StatisticsManager::IsMusicEnabled() const {
    return SaveFiles::Load<bool>(Keys::IsMusicEnabled, true);
}
void StatisticsManager::SetIsMusicEnabled(bool value) {
    SaveFiles::Save(Keys::IsMusicEnabled, value);
}

bool StatisticsManager::IsHapticEnabled() const {
    return SaveFiles::Load<bool>(Keys::IsHapticEnabled, true);
}
void StatisticsManager::SetIsHapticEnabled(bool value) {
    SaveFiles::Save(Keys::IsHapticEnabled, value);
}
bool StatisticsManager::IsLeftHanded() const {
    return SaveFiles::Load<bool>(Keys::IsLeftHanded, false);
}
void StatisticsManager::SetIsLeftHanded(bool value) {
    SaveFiles::Save(Keys::IsLeftHanded, value);
}
bool StatisticsManager::IsReducedMotion() const {
    return SaveFiles::Load<bool>(Keys::IsReducedMotion, false);
}
void StatisticsManager::SetIsReducedMotion(bool value) {
    SaveFiles::Save(Keys::IsReducedMotion, value);
}

}  // namespace ink
