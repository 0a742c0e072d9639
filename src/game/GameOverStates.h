#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

// Inside GameStates::GameOver: slow motion first, then the result screen (or a round result).
enum class GameOverStates : int { MatchOver = 0, GameOver = 1, RoundOver = 2 };

const char* ToString(GameOverStates state);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::GameOverStates> {
    static constexpr ink::EnumEntry<ink::GameOverStates> entries[] = {
        {ink::GameOverStates::MatchOver, "MatchOver"},
        {ink::GameOverStates::GameOver, "GameOver"},
        {ink::GameOverStates::RoundOver, "RoundOver"}};
};
