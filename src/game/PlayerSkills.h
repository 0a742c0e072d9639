#pragma once
#include "src/idle/IdleCardTypes.h"

namespace ink {

// The player's upgrade levels and what they give, as the match reads them from
// the idle cards.
class PlayerSkills {
public:
    // The stored level of the card (0 for one never bought).
    static int Level(IdleCardTypes type);
    // The card's modificator at that level (a never-bought card gives the curve's
    // value at level 0).
    static float Modificator(IdleCardTypes type, int level);
};

}  // namespace ink
