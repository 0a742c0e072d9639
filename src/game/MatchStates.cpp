/*
 * Finds a match state's name in its EnumTraits table, or "?" if absent.
 */
#include "src/game/MatchStates.h"

namespace ink {

const char* ToString(MatchStates value) {
    for (const auto& e : EnumTraits<MatchStates>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

}  // namespace ink
