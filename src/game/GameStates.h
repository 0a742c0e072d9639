#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

// The top-level states of the game; the values are fixed because screens and saves compare them.
enum class GameStates : int { Menu = 0, Match = 1, GameOver = 2, Shop = 3 };

const char* ToString(GameStates state);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::GameStates> {
    static constexpr ink::EnumEntry<ink::GameStates> entries[] = {{ink::GameStates::Menu, "Menu"},
                                                                  {ink::GameStates::Match, "Match"},
                                                                  {ink::GameStates::GameOver, "GameOver"},
                                                                  {ink::GameStates::Shop, "Shop"}};
};
