#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ink {

// The game's display texts (Data/TextSettings). "{0}" marks where a number goes (fmt syntax).
// The first three have no default and must be authored; the others keep their default when absent.
struct TextSettings {
    static constexpr const char* kAssetPath = "Data/TextSettings";

    std::string SearchOpponent;    // the wait popup before a match
    std::string MenuCurrentLevel;  // level caption in the menu
    std::string BonusLevel;        // caption of a bonus level
    std::string Fight = "Fight";
    std::string FinalRound = "Final Round";
    std::string Round = "Round {0}";
    std::string DayFormat = "Day {0}";
    std::string SkinText = "skin";
    std::string ChestText = "chest";
    std::string DefaultPlayerName = "Player";
    std::string IdleLevelText = "Level {0}";
    std::string IdleMaxLevel = "Max";
    std::string IdleFreeUpgrade = "Free";
    std::string LoseIt = "Lose it";
    std::string NoThanks = "NO THANKS";
    std::string LevelUp = "LEVEL UP!";
    std::string Reward = "REWARD!";
    std::string Victory = "VICTORY!";
    std::string GameOver = "GAME OVER";
};

void from_json(const nlohmann::json& j, TextSettings& texts);

}  // namespace ink
