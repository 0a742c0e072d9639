/*
 * Gives a state's name from the EnumTraits table, or "?" for a value it lacks.
 */
#include "src/game/GameStates.h"

namespace ink {

const char* ToString(GameStates value) {
    for (const auto& e : EnumTraits<GameStates>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

}  // namespace ink
