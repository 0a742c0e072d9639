#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

// The match of one level: waiting for the first drawing, the countdown, the fight, the end.
enum class MatchStates : int { None = 0, WaitDraw = 1, PreMatch = 2, Match = 3, Finish = 4 };

const char* ToString(MatchStates state);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::MatchStates> {
    static constexpr ink::EnumEntry<ink::MatchStates> entries[] = {{ink::MatchStates::None, "None"},
                                                                   {ink::MatchStates::WaitDraw, "WaitDraw"},
                                                                   {ink::MatchStates::PreMatch, "PreMatch"},
                                                                   {ink::MatchStates::Match, "Match"},
                                                                   {ink::MatchStates::Finish, "Finish"}};
};
