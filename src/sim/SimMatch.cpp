/*
 * Plays one match in the calling process and returns how it ended. RunMatch clears the global
 * state and the save folder, seeds both random sources and stores the upgrade levels, and only
 * then builds an engine on a manual clock with a single level to play. It steps frame by frame,
 * reading the level's state after each step, until the fight is decided, its time is up or the
 * frame cap is reached. Saves, analytics and random numbers are global, so two matches must not
 * overlap in one process.
 */
#include "src/sim/SimMatch.h"

#include <memory>

#include "engine/app/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Random.h"
#include "engine/save/SaveFiles.h"
#include "engine/time/Time.h"
#include "src/core/SelfPlayTap.h"
#include "src/fighters/Character.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/AutoPlayer.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "src/idle/IdlePlayerData.h"

namespace ink::sim {

namespace {

// Each step has this same length, so game time does not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;
// Before the fight: the menu, the opponent search and the countdown take a few seconds.
constexpr float kSetupSeconds = 60.0f;

// Takes the loser. With no character or no cause the end is None: the match still counts as won or
// lost, but in none of the table's three end columns.
MatchEnd EndOf(const Character* fallen) {
    if (!fallen) return MatchEnd::None;
    switch (fallen->killCause.value()) {
        case KillCause::DeathZone:
            return MatchEnd::DeathZone;
        case KillCause::Hazard:
            return MatchEnd::Hazard;
        case KillCause::None:
            break;
    }
    return MatchEnd::None;
}

}  // namespace

MatchResult RunMatch(const MatchSetup& setup, std::uint64_t seed, float maxSeconds, const GameHooks& hooks,
                     const std::filesystem::path& saveFolder) {
    std::error_code ec;
    std::filesystem::remove_all(saveFolder, ec);
    eng::SaveFiles::ResetForTests();
    eng::SaveFiles::SetFolder(saveFolder);
    eng::Analytics::ResetForTests();
    eng::Random::Seed(seed);
    SelfPlayTap::Seed(seed);  // self-play throws its own dice
    // Stored before the engine and scene exist, so whatever reads the save from then on finds
    // these levels.
    eng::SaveFiles::Save(IdlePlayerData::SaveKeys::ForceLevel, setup.force,
                         IdlePlayerData::SaveKeys::FileName);
    eng::SaveFiles::Save(IdlePlayerData::SaveKeys::SpeedLevel, setup.speed,
                         IdlePlayerData::SaveKeys::FileName);

    MatchResult result;
    // Stands unless the loop replaces it: when no level was built, when the level was swapped, or
    // when the frame cap ran out first.
    result.outcome = MatchOutcome::Error;
    {
        // The enclosing block destroys the engine before the global state is reset below.
        auto engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        hooks.buildScene();
        // One location of one level: the menu builds it, and START plays it.
        auto locations = std::make_shared<LocationSettings>();
        LevelInfo info;
        info.LevelTemplate = "Prefabs/Levels/" + setup.level;
        info.BotType = setup.bot;
        info.EnemyColor = {1.0f, 0.35f, 0.37f, 1.0f};
        locations->_locationInfos.push_back(LocationInfo{"Simulation", "", {info}});
        LevelManager* levels = LevelManager::Instance();
        levels->locationSettings = locations;
        // The search for an opponent is a wait, nothing more: no frames spent on it.
        GameManager::Instance()->gameSettings.waitOpponentDuration = 0.0f;

        auto* player = engine->scene().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
        player->report = [](const std::string&) {};
        player->menuThinkSeconds = 0.0f;
        player->giveUpSeconds = maxSeconds + 3600.0f;  // the simulator's clock ends a long fight
        engine->Step(kFrame);

        Level* level = levels->CurrentLevel();
        if (level) {
            const AccuracyBand band = setup.accuracy;
            // Ignores the grade passed in and draws one from the band. The draw comes from the
            // generator seeded above, so the seed governs the grades too.
            level->gradeOverride = [band](float) { return eng::Random::Range(band.lo, band.hi); };
        }
        // Bounds a match whose fight never starts or ends: with 60 seconds of fight it is 120
        // seconds of game time, about 7200 frames.
        const long cap = static_cast<long>((kSetupSeconds + maxSeconds) / kFrame);
        float fight = 0.0f;
        for (long frame = 0; level && frame < cap; ++frame) {
            engine->Step(kFrame);
            if (level != levels->CurrentLevel()) break;  // rebuilt under us: an error
            const MatchStates state = level->MatchState();
            if (state == MatchStates::Match) {
                // Only frames in the Match state count, so the menu and the countdown use up none
                // of maxSeconds.
                fight += eng::Time::deltaTime();
                if (fight >= maxSeconds) {
                    result = {MatchOutcome::Time, MatchEnd::Time, fight};
                    break;
                }
            } else if (state == MatchStates::Finish) {
                const bool won = GameManager::Instance()->LastGameOverData().isWin;
                const Character* fallen = won ? static_cast<const Character*>(level->Enemy())
                                              : static_cast<const Character*>(level->Player());
                result = {won ? MatchOutcome::Win : MatchOutcome::Loss, EndOf(fallen), fight};
                break;
            }
        }
    }
    eng::Analytics::ResetForTests();
    eng::SaveFiles::ResetForTests();
    return result;
}

}  // namespace ink::sim
