#pragma once
#include <nlohmann/json_fwd.hpp>

namespace ink {

// Hit forces and the bot's weapon renewal. Authored in Data/FightSettings.
struct FightSettings {
    float playerMinHitForce = 250.0f;
    float enemyMinHitForce = 250.0f;
    float hardHitForce = 400.0f;  // a hit above this during a match is a hard hit
    float hardHitTimeScale = 0.1f;
    float hardHitTimeScaleTime = 3.0f;
    float enemyUpdateWeaponTime = 20.0f;  // seconds between two new bot weapons
};

// Every field is optional (the default above stays); unknown fields and wrong types are errors.
void from_json(const nlohmann::json& j, FightSettings& settings);

}  // namespace ink
