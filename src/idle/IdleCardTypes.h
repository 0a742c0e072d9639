/*
 * Defines the upgrade card types and the table that pairs each with its name, which ToString
 * searches.
 */
#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

// The three upgrade cards; stored in saves by value.
enum class IdleCardTypes : int { Force = 0, Speed = 1, Money = 2 };

const char* ToString(IdleCardTypes type);

}  // namespace ink

// A new card type needs a row here too, or ToString answers "?" for it.
template <>
struct ink::EnumTraits<ink::IdleCardTypes> {
    static constexpr ink::EnumEntry<ink::IdleCardTypes> entries[] = {{ink::IdleCardTypes::Force, "Force"},
                                                                     {ink::IdleCardTypes::Speed, "Speed"},
                                                                     {ink::IdleCardTypes::Money, "Money"}};
};
