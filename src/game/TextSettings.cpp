/*
 * Fills TextSettings from JSON and refuses data that would fail later on screen. The reads come
 * first, then the check for unknown fields, then a trial run of the captions that carry a number.
 * The checks see defaults as well as authored texts, and t is already filled when one of them
 * throws.
 */
#include "src/game/TextSettings.h"

#include <fmt/format.h>

#include "src/game/JsonReader.h"

namespace ink {
namespace {

// A caption with a "{0}" is formatted with one number; a broken pattern would throw at draw time.
void CheckPattern(const char* field, const std::string& text) {
    // Formats with a sample 1 and drops the result: "Round {0}" passes as "Round 1", while "Round
    // {1}" throws because there is only one argument. A text with no placeholder passes too.
    try {
        (void)fmt::format(fmt::runtime(text), 1);
    } catch (const fmt::format_error& e) {
        throw DataError(field, std::string("is not a valid \"{0}\" pattern: ") + e.what());
    }
}

}  // namespace

void from_json(const nlohmann::json& j, TextSettings& t) {
    JsonReader r(j);
    t.SearchOpponent = r.Required<std::string>("SearchOpponent");
    t.MenuCurrentLevel = r.Required<std::string>("MenuCurrentLevel");
    t.BonusLevel = r.Required<std::string>("BonusLevel");
    r.Optional("Fight", t.Fight);
    r.Optional("FinalRound", t.FinalRound);
    r.Optional("Round", t.Round);
    r.Optional("DayFormat", t.DayFormat);
    r.Optional("SkinText", t.SkinText);
    r.Optional("ChestText", t.ChestText);
    r.Optional("DefaultPlayerName", t.DefaultPlayerName);
    r.Optional("IdleLevelText", t.IdleLevelText);
    r.Optional("IdleMaxLevel", t.IdleMaxLevel);
    r.Optional("IdleFreeUpgrade", t.IdleFreeUpgrade);
    r.Optional("LoseIt", t.LoseIt);
    r.Optional("NoThanks", t.NoThanks);
    r.Optional("LevelUp", t.LevelUp);
    r.Optional("Reward", t.Reward);
    r.Optional("Victory", t.Victory);
    r.Optional("GameOver", t.GameOver);
    r.RejectUnknownFields();
    CheckPattern("MenuCurrentLevel", t.MenuCurrentLevel);
    CheckPattern("Round", t.Round);
    CheckPattern("DayFormat", t.DayFormat);
    CheckPattern("IdleLevelText", t.IdleLevelText);
}

}  // namespace ink
