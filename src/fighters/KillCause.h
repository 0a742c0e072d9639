#pragma once
// What killed a fighter: the ways a match ends, as the balance simulator counts them.
#include <cstdint>

namespace ink {

enum class KillCause : std::uint8_t {
    None = 0,
    DeathZone = 1,  // fell off the platform into a death trigger
    Hazard = 2,     // met an arena hazard (the pendulum)
};

}  // namespace ink
