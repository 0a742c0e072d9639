#pragma once
#include "src/core/EnumTraits.h"

namespace ink {

enum class IdleCardStates : int {
    Unlocked = 0,   // next level affordable: a tap buys it
    Locked = 1,     // not affordable
    LockedMax = 2,  // at the last level
    ADS = 3,        // the next level is offered for a rewarded video
};

}  // namespace ink

template <>
struct ink::EnumTraits<ink::IdleCardStates> {
    static constexpr ink::EnumEntry<ink::IdleCardStates> entries[] = {
        {ink::IdleCardStates::Unlocked, "Unlocked"},
        {ink::IdleCardStates::Locked, "Locked"},
        {ink::IdleCardStates::LockedMax, "LockedMax"},
        {ink::IdleCardStates::ADS, "ADS"}};
};
