#pragma once
#include "src/game/TextSettings.h"
#include "src/idle/IdleCardStates.h"
#include "src/idle/IdleCardUpdateData.h"

namespace ink {

// A card's current state, recomputed at every menu entry and balance change.
class IdleCardDynamicData {
public:
    IdleCardStates state = IdleCardStates::Locked;
    int level = 0;  // the stored level
    int price = 0;  // of the next level

    void Set(IdleCardStates newState, int newLevel, int newPrice) {
        state = newState;
        level = newLevel;
        price = newPrice;
    }

    // The level caption shows stored level + 1 (a card never bought reads "Level 1"); the price caption
    // reads "Max" at the last level and "Free" for a video offer.
    IdleCardUpdateData GetUpdateData(const TextSettings& texts) const;
};

}  // namespace ink
