/*
 * Tells the player's fighter from an enemy, with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

namespace ink {

enum class CharacterType : std::int32_t { Player = 0, Enemy = 1 };

}  // namespace ink
