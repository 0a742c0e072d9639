/*
 * Defines the states a skin can be in and the ways to obtain one, and pairs each value with its
 * text name for code written against EnumTraits.
 */
#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

// Stored as integers in "SkinsPlayerData.save": never renumber.
enum class SkinStates : int { Locked = 0, Unlocked = 1, Used = 2 };

// How a skin can be obtained; a skin lists one or more.
enum class SkinGetTypes : int {
    MainCurrency = 0,
    PremiumCurrency = 1,
    ChestRoom = 2,
    Days = 3,
    Level = 4,
    PercentProgress = 5,
    // A skin listing this needs adsViews above 0 or the catalogue fails to load; the two
    // currencies have the same rule for their prices.
    Ads = 6
};

}  // namespace ink

// A value added to the enum needs its own row here; the compiler does not notice a missing one.
template <>
struct ink::EnumTraits<ink::SkinStates> {
    static constexpr ink::EnumEntry<ink::SkinStates> entries[] = {{ink::SkinStates::Locked, "Locked"},
                                                                  {ink::SkinStates::Unlocked, "Unlocked"},
                                                                  {ink::SkinStates::Used, "Used"}};
};

template <>
struct ink::EnumTraits<ink::SkinGetTypes> {
    static constexpr ink::EnumEntry<ink::SkinGetTypes> entries[] = {
        {ink::SkinGetTypes::MainCurrency, "MainCurrency"},
        {ink::SkinGetTypes::PremiumCurrency, "PremiumCurrency"},
        {ink::SkinGetTypes::ChestRoom, "ChestRoom"},
        {ink::SkinGetTypes::Days, "Days"},
        {ink::SkinGetTypes::Level, "Level"},
        {ink::SkinGetTypes::PercentProgress, "PercentProgress"},
        {ink::SkinGetTypes::Ads, "Ads"}};
};
