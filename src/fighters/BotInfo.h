#pragma once
// How strong a bot of one type is: its weapon's size and shape, its force, its speed relative to the
// player's upgrades, and the accuracy with which it is treated as having drawn its weapon.
#include <nlohmann/json.hpp>

#include "src/fighters/BotType.h"

namespace ink {

struct BotInfo {
    BotType Type = BotType::Easy;
    int minWeaponPointsCoint = 0;  // inclusive
    int maxWeaponPointsCoint = 0;  // exclusive
    float minWeaponPositionsRange = 0.0f;
    float maxWeaponPositionsRange = 0.0f;
    float botMinForce = 0.0f;
    float botMaxForce = 0.0f;
    float botLevelCoefficientSpeed = 0.0f;
    float minDrawAccuracy = 0.0f;
    float maxDrawAccuracy = 0.0f;

    // Uniform in [minDrawAccuracy, maxDrawAccuracy].
    float RandomAccuracy() const;
};

// Reads a record: Type is required, by name; a value out of its range, a min above its max, a field
// of the wrong kind or an unknown one throws DataError naming the field.
void from_json(const nlohmann::json& j, BotInfo& info);

}  // namespace ink
