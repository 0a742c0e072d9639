#include "src/game/FightSettings.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, FightSettings& s) {
    JsonReader r(j);
    // A negative force pulls instead of pushing, so no match could end.
    r.Optional("playerMinHitForce", s.playerMinHitForce, Bounds::Within(0, 1e6));
    r.Optional("enemyMinHitForce", s.enemyMinHitForce, Bounds::Within(0, 1e6));
    r.Optional("hardHitForce", s.hardHitForce, Bounds::Within(0, 1e6));
    // Time scales are multiplied into the clock; a negative one would run time backwards.
    r.Optional("hardHitTimeScale", s.hardHitTimeScale, Bounds::Within(0, 1));
    r.Optional("hardHitTimeScaleTime", s.hardHitTimeScaleTime, Bounds::Within(0, 60));
    r.Optional("enemyUpdateWeaponTime", s.enemyUpdateWeaponTime, Bounds::AboveUpTo(0, 3600));
    r.RejectUnknownFields();
}

}  // namespace ink
