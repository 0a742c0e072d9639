#include "src/game/FightSettings.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, FightSettings& s) {
    JsonReader r(j);
    r.Optional("playerMinHitForce", s.playerMinHitForce);
    r.Optional("enemyMinHitForce", s.enemyMinHitForce);
    r.Optional("hardHitForce", s.hardHitForce);
    r.Optional("hardHitTimeScale", s.hardHitTimeScale);
    r.Optional("hardHitTimeScaleTime", s.hardHitTimeScaleTime);
    r.Optional("enemyUpdateWeaponTime", s.enemyUpdateWeaponTime);
    r.RejectUnknownFields();
    if (s.enemyUpdateWeaponTime <= 0.0f)
        throw DataError("enemyUpdateWeaponTime", "must be above 0, or the bot gets a new weapon every frame");
    if (s.hardHitTimeScale < 0.0f) throw DataError("hardHitTimeScale", "must not be negative");
}

}  // namespace ink
