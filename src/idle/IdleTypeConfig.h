#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "src/idle/IdleCardTypes.h"
#include "src/idle/IdleLevel.h"

namespace ink {

// One card's curves. Levels L count from 1 (the card at stored level n buys L = n + 1):
// price(L) = startPrice + priceChangeValue * (L - 1), the same line for the modificator.
struct IdleTypeConfig {
    std::string Name;
    int positionIndex = 0;  // slot in the card row, 0-based
    IdleCardTypes type = IdleCardTypes::Force;
    int startPrice = 0;
    int priceChangeValue = 0;
    float startModificator = 0.0f;
    float modificatorChangeValue = 0.0f;
    int maxLevel = 0;  // levels shown on the card

    // Saturates instead of overflowing, so a damaged stored level cannot wrap a price negative.
    int Price(int level) const;
    float Modificator(int level) const;
    // Called with the stored level: the card is full when the level after it would pass maxLevel.
    bool IsMaxLevel(int level) const { return maxLevel == level + 1; }
    IdleLevel LevelInfo(int level) const { return {Modificator(level), Price(level)}; }
};

void from_json(const nlohmann::json& j, IdleTypeConfig& config);

}  // namespace ink
