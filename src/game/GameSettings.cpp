#include "src/game/GameSettings.h"

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, GameSettings& s) {
    JsonReader r(j);
    if (r.Has("fightSettings"))
        throw DataError("fightSettings", "the fight settings live in their own asset, Data/FightSettings");
    // Time scales are multiplied into the clock: a negative one would run time backwards, and waits
    // longer than a minute would look like a hang.
    const Bounds seconds = Bounds::Within(0, 60);
    r.Optional("drawTimeScale", s.drawTimeScale, Bounds::Within(0, 1));
    r.Optional("matchOverTimeScale", s.matchOverTimeScale, Bounds::Within(0, 1));
    r.Optional("matchOverTime", s.matchOverTime, seconds);
    r.Optional("waitOpponentDuration", s.waitOpponentDuration, seconds);
    r.Optional("delayAfterGameOverScreen", s.delayAfterGameOverScreen, seconds);
    r.Optional("maxKeysCount", s.maxKeysCount, Bounds::Within(0, 100));
    // A fighter that starts at zero health can never die, so no match could end.
    r.Optional("charactersStartHealth", s.charactersStartHealth, Bounds::Within(1, 1000000));
    r.Optional("winRoundsCount", s.winRoundsCount, Bounds::Within(1, 100));
    // A drawing's accuracy is in 0..1.
    r.Optional("perfectWeaponPercent", s.perfectWeaponPercent, Bounds::Within(0, 1));
    r.Optional("perfectWeaponMaxAdditionalForce", s.perfectWeaponMaxAdditionalForce, Bounds::Within(0, 1e6));
    r.Optional("minPointsAmountForGoodWeapon", s.minPointsAmountForGoodWeapon, Bounds::Within(0, 100000));
    r.Optional("smallAmountMultiplier", s.smallAmountMultiplier, Bounds::Within(0, 100));
    r.Optional("delayToTurnOffCameraFollowOnGameOver", s.delayToTurnOffCameraFollowOnGameOver, seconds);
    r.RejectUnknownFields();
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
