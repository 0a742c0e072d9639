/*
 * Gives a state's name from the EnumTraits table, or "?" for a value it lacks.
 */
#include "src/game/GameOverStates.h"

namespace ink {

const char* ToString(GameOverStates value) {
    for (const auto& e : EnumTraits<GameOverStates>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

}  // namespace ink
