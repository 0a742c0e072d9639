/*
 * Converts currency types to their declared names and back by searching the EnumTraits entries;
 * matching is exact, so "coins" finds nothing.
 */
#include "src/economy/CurrencyType.h"

namespace ink {

const char* ToString(CurrencyType type) {
    for (const auto& e : EnumTraits<CurrencyType>::entries)
        if (e.value == type) return e.name.data();
    return "?";
}

std::optional<CurrencyType> CurrencyTypeFromString(std::string_view name) {
    for (const auto& e : EnumTraits<CurrencyType>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

}  // namespace ink
