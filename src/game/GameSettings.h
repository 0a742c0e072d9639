#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "src/game/FightSettings.h"

namespace ink {

// The game's tuning, embedded in GameManager. Authored in Data/GameSettings, except fightSettings,
// which has its own asset (Data/FightSettings); Load puts the two together.
struct GameSettings {
    static constexpr const char* kAssetPath = "Data/GameSettings";
    static constexpr const char* kFightAssetPath = "Data/FightSettings";

    float drawTimeScale = 0.2f;       // time scale while the player draws
    float matchOverTimeScale = 0.2f;  // slow motion at the end of a match
    float matchOverTime = 2.0f;       // real seconds of that slow motion
    float waitOpponentDuration = 2.0f;
    float delayAfterGameOverScreen = 0.0f;
    int maxKeysCount = 0;  // key slots shown; this many keys open the chest room
    FightSettings fightSettings;
    int charactersStartHealth = 0;
    int winRoundsCount = 0;
    // Compared with a drawing accuracy in 0..1, so only an authored value below 1 ever makes a perfect
    // drawing.
    float perfectWeaponPercent = 95.0f;
    float perfectWeaponMaxAdditionalForce = 2000.0f;  // extra force per unit of drawing score
    int minPointsAmountForGoodWeapon = 50;
    float smallAmountMultiplier = 0.3f;
    float delayToTurnOffCameraFollowOnGameOver = 0.0f;

    // Both assets read and checked; nullopt after logging what is wrong (or missing) in which file.
    static std::optional<GameSettings> Load(const std::string& path = kAssetPath,
                                            const std::string& fightPath = kFightAssetPath);
};

// fightSettings is not read here (it lives in its own file): a "fightSettings" key is an error.
void from_json(const nlohmann::json& j, GameSettings& settings);

}  // namespace ink
