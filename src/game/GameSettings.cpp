#include "src/game/GameSettings.h"

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, GameSettings& s) {
    JsonReader r(j);
    if (r.Has("fightSettings"))
        throw DataError("fightSettings", "the fight settings live in their own asset, Data/FightSettings");
    r.Optional("drawTimeScale", s.drawTimeScale);
    r.Optional("matchOverTimeScale", s.matchOverTimeScale);
    r.Optional("matchOverTime", s.matchOverTime);
    r.Optional("waitOpponentDuration", s.waitOpponentDuration);
    r.Optional("delayAfterGameOverScreen", s.delayAfterGameOverScreen);
    r.Optional("maxKeysCount", s.maxKeysCount);
    r.Optional("charactersStartHealth", s.charactersStartHealth);
    r.Optional("winRoundsCount", s.winRoundsCount);
    r.Optional("perfectWeaponPercent", s.perfectWeaponPercent);
    r.Optional("perfectWeaponMaxAdditionalForce", s.perfectWeaponMaxAdditionalForce);
    r.Optional("minPointsAmountForGoodWeapon", s.minPointsAmountForGoodWeapon);
    r.Optional("smallAmountMultiplier", s.smallAmountMultiplier);
    r.Optional("delayToTurnOffCameraFollowOnGameOver", s.delayToTurnOffCameraFollowOnGameOver);
    r.RejectUnknownFields();
    // Time scales are multiplied into waits; a negative one would run time backwards.
    if (s.drawTimeScale < 0.0f) throw DataError("drawTimeScale", "must not be negative");
    if (s.matchOverTimeScale < 0.0f) throw DataError("matchOverTimeScale", "must not be negative");
    if (s.matchOverTime < 0.0f) throw DataError("matchOverTime", "must not be negative");
    if (s.maxKeysCount < 0) throw DataError("maxKeysCount", "must not be negative");
}

std::optional<GameSettings> GameSettings::Load(const std::string& path, const std::string& fightPath) {
    auto settings = DataAssets::LoadRequired<GameSettings>(path);
    auto fight = DataAssets::LoadRequired<FightSettings>(fightPath);
    if (!settings || !fight) return std::nullopt;
    GameSettings result = *settings;
    result.fightSettings = *fight;
    return result;
}

}  // namespace ink
