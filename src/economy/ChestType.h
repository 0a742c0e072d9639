/*
 * Declares the chest types together with the name table that both string conversions scan.
 */
#pragma once
#include <optional>
#include <string_view>

#include "src/core/EnumTraits.h"

namespace ink {

enum class ChestType : int {
    Default = 0,
    Coins = 1,
    Gems = 2,
    Skins = 3,
    DailyChest1 = 4,
    DailyChest2 = 5,
    DailyChest3 = 6,
    DailyChest4 = 7,
    DailyChest5 = 8,
    DailyChest6 = 9
};

// The declared name; "?" for a value outside the enumeration.
const char* ToString(ChestType type);
// The match is exact and case-sensitive: "Coins" gives Coins, while "coins" gives nullopt.
std::optional<ChestType> ChestTypeFromString(std::string_view name);

}  // namespace ink

// Each enumerator needs a row here: without one, ToString returns "?" and ChestTypeFromString does
// not recognise the name, so data cannot refer to that type.
template <>
struct ink::EnumTraits<ink::ChestType> {
    static constexpr ink::EnumEntry<ink::ChestType> entries[] = {
        {ink::ChestType::Default, "Default"},
        {ink::ChestType::Coins, "Coins"},
        {ink::ChestType::Gems, "Gems"},
        {ink::ChestType::Skins, "Skins"},
        {ink::ChestType::DailyChest1, "DailyChest1"},
        {ink::ChestType::DailyChest2, "DailyChest2"},
        {ink::ChestType::DailyChest3, "DailyChest3"},
        {ink::ChestType::DailyChest4, "DailyChest4"},
        {ink::ChestType::DailyChest5, "DailyChest5"},
        {ink::ChestType::DailyChest6, "DailyChest6"}};
};
