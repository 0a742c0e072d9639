/*
 * Numbers the kinds of daily mission and ties each to its text name through an EnumTraits table.
 */
#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

// Stored as integers in the mission set: never renumber.
enum class DailyMissionType : int {
    // The zero value stands for no kind chosen; the catalogue reader refuses an entry that has it.
    Default = 0,
    CoinsCollection = 1,
    WinBattles = 2,
    OpenSkins = 3,
    PlayTime = 4,
    DrawWeapons = 5,
    LevelUpgrade = 6,
    KeysCollection = 7,
    GemsCollection = 8,
};

}  // namespace ink

// A new type needs a row here as well as a number above. The catalogue's JSON names types by these
// strings, so changing one also means changing the data.
template <>
struct ink::EnumTraits<ink::DailyMissionType> {
    static constexpr ink::EnumEntry<ink::DailyMissionType> entries[] = {
        {ink::DailyMissionType::Default, "Default"},
        {ink::DailyMissionType::CoinsCollection, "CoinsCollection"},
        {ink::DailyMissionType::WinBattles, "WinBattles"},
        {ink::DailyMissionType::OpenSkins, "OpenSkins"},
        {ink::DailyMissionType::PlayTime, "PlayTime"},
        {ink::DailyMissionType::DrawWeapons, "DrawWeapons"},
        {ink::DailyMissionType::LevelUpgrade, "LevelUpgrade"},
        {ink::DailyMissionType::KeysCollection, "KeysCollection"},
        {ink::DailyMissionType::GemsCollection, "GemsCollection"}};
};
