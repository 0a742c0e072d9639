#pragma once
// How strong a bot is. Stored as its integer value, so the values never change.
#include <cstdint>

#include "src/core/EnumTraits.h"

namespace ink {

enum class BotType : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Tutorial = 3 };

const char* ToString(BotType type);
// The type named name ("Easy", ...); false when there is none.
bool BotTypeFromName(const char* name, BotType& out);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::BotType> {
    static constexpr ink::EnumEntry<ink::BotType> entries[] = {{ink::BotType::Easy, "Easy"},
                                                               {ink::BotType::Medium, "Medium"},
                                                               {ink::BotType::Hard, "Hard"},
                                                               {ink::BotType::Tutorial, "Tutorial"}};
};
