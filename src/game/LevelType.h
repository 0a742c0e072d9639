/*
 * Defines the kinds of level and the table of their names that ToString searches; a new kind needs
 * a row there, or its name comes out as "?".
 */
#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

enum class LevelType : int { Default = 0, BonusLevel = 1, Boss = 2 };

const char* ToString(LevelType type);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::LevelType> {
    static constexpr ink::EnumEntry<ink::LevelType> entries[] = {{ink::LevelType::Default, "Default"},
                                                                 {ink::LevelType::BonusLevel, "BonusLevel"},
                                                                 {ink::LevelType::Boss, "Boss"}};
};
