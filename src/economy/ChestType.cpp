/*
 * Converts chest types to and from their names through one shared table, so the two directions
 * cannot disagree.
 */
#include "src/economy/ChestType.h"

namespace ink {

const char* ToString(ChestType type) {
    for (const auto& e : EnumTraits<ChestType>::entries)
        if (e.value == type) return e.name.data();
    return "?";
}

std::optional<ChestType> ChestTypeFromString(std::string_view name) {
    for (const auto& e : EnumTraits<ChestType>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

}  // namespace ink
