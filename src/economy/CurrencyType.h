#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "src/core/EnumTraits.h"

namespace ink {

// The declared names are part of stored keys ("currency_count_Coins"): never rename them.
enum class CurrencyType : int { Coins = 0, Gems = 1, Keys = 2 };

inline constexpr std::array<CurrencyType, 3> kAllCurrencyTypes = {CurrencyType::Coins, CurrencyType::Gems,
                                                                  CurrencyType::Keys};

// The declared name; "?" for a value outside the enumeration.
const char* ToString(CurrencyType type);
std::optional<CurrencyType> CurrencyTypeFromString(std::string_view name);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::CurrencyType> {
    static constexpr ink::EnumEntry<ink::CurrencyType> entries[] = {{ink::CurrencyType::Coins, "Coins"},
                                                                    {ink::CurrencyType::Gems, "Gems"},
                                                                    {ink::CurrencyType::Keys, "Keys"}};
};
