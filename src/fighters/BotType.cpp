/*
 * Converts bot types to and from their names through the one table in EnumTraits, so both
 * directions agree.
 */
#include "src/fighters/BotType.h"

#include <string_view>

namespace ink {

const char* ToString(BotType type) {
    for (const auto& e : EnumTraits<BotType>::entries)
        if (e.value == type) return e.name.data();
    return "Unknown";
}

// The match is exact, including case; on failure out keeps its old value.
bool BotTypeFromName(const char* name, BotType& out) {
    if (!name) return false;
    for (const auto& e : EnumTraits<BotType>::entries) {
        if (e.name == std::string_view(name)) {
            out = e.value;
            return true;
        }
    }
    return false;
}

}  // namespace ink
