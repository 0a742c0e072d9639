/*
 * Finds a level type's name in its EnumTraits table, or "?" if absent.
 */
#include "src/game/LevelType.h"

namespace ink {

const char* ToString(LevelType value) {
    for (const auto& e : EnumTraits<LevelType>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

}  // namespace ink
