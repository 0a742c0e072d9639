#pragma once
// GameManager: the game's top-level state machine (menu, match, game over,
// shop), its start-up, and the bookkeeping of every finished match. It also
// carries the settings many parts read.
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "src/core/Event.h"
#include "src/core/SingletonComponent.h"
#include "src/drawing/gesture/EvaluationAccuracySettings.h"
#include "src/drawing/gesture/GestureInfo.h"
#include "src/economy/ChestsStorage.h"
#include "src/economy/LevelRewardSettings.h"
#include "src/game/GameOverData.h"
#include "src/game/GameOverStates.h"
#include "src/game/GameSettings.h"
#include "src/game/GameStates.h"
#include "src/game/TextSettings.h"
#include "engine/scene/Fresh.h"

namespace ink {

class BotSettings;
class CharactersSettings;
class Level;

class GameManager : public SingletonComponent<GameManager> {
public:
    ENG_COMPONENT(GameManager)

    GameManager() = default;
    GameManager(const GameManager&);  // the compiler's, made where the referenced types are complete

    // Each holds one do-nothing handler, so raising never finds it empty; reset
    // with the engine.
    static Event<const GameOverData&>& GameOverEvent();
    static Event<GameStates, GameStates>& GameStateChangedEvent();  // (old, new)

    std::vector<eng::Ref<eng::GameObject>> winParticles;  // switched on after a win
    std::shared_ptr<const ink::TextSettings> textSettings;
    std::shared_ptr<const ink::CharactersSettings> charactersSettings;
    std::shared_ptr<const ink::EvaluationAccuracySettings> evaluationAccuracySettings;
    std::shared_ptr<const ink::BotSettings> botSettings;
    std::shared_ptr<const ChestsStorage> chestsStorage;
    std::shared_ptr<const LevelRewardSettings> levelRewardSettings;
    std::shared_ptr<Reward> debugReward;  // what the E key shows in the reward popup
    ChestType debugChestType = ChestType::Coins;  // what the R key shows on the chest screen
    GameSettings gameSettings;
    int drawPresetsLockedArraySize = 2;  // recently drawn templates held back from the next draw
    std::vector<GestureInfo> patternsPresets;
    eng::Fresh<GameStates> gameState{GameStates::Menu};
    eng::Fresh<GameOverStates> gameOverState{GameOverStates::MatchOver};
    eng::Fresh<GameOverData> gameOverData;

    const std::vector<GestureInfo>& PatternsPresets() const { return patternsPresets; }
    const std::shared_ptr<const ink::BotSettings>& BotSettings() const { return botSettings; }
    const std::shared_ptr<const ink::CharactersSettings>& CharactersSettings() const {
        return charactersSettings;
    }
    const std::shared_ptr<const ink::EvaluationAccuracySettings>& EvaluationAccuracySettings() const {
        return evaluationAccuracySettings;
    }
    // The authored texts, or the built-in defaults when none were given.
    const ink::TextSettings& TextSettings() const;
    int DrawPresetsLockedArraySize() const { return drawPresetsLockedArraySize; }
    GameStates GameState() const { return gameState; }
    void SetGameState(GameStates state) { gameState = state; }
    GameOverStates GameOverState() const { return gameOverState; }
    const GameOverData& LastGameOverData() const { return gameOverData; }
    // What the result screen shows for the last match: the coins and gems picked
    // up, plus the default-level coin reward after a default or boss level.
    int ResultCoinsValue() const { return resultCoins_; }
    int ResultGemsValue() const { return resultGems_; }
    // What the result's claim still has to pay: the arena's pick-ups were credited as they
    // landed, so only the rest (the default-level reward) is left.
    int ResultClaimCoinsValue() const { return resultCoins_ - paidCoins_; }
    int ResultClaimGemsValue() const { return resultGems_ - paidGems_; }
    // The last match's play time as "level_finish" reported it (whole seconds).
    float ResultPlayTime() const { return resultPlayTime_; }

    // Points the statistics' default player name at these texts.
    void Initialize() override;
    void Start() override;
    void Update() override;

    void ChangeGameState(GameStates state);
    void ChangeGameOverState(GameOverStates state);
    // Builds the next level; the menu follows after the delay (at once for a
    // negative one).
    void LoadGame(float delayToSetMenu);
    void StartMatch();
    void GameOver(bool isWin);
    void RefreshProgressAfterFinish(bool isWin);
    // Hands out the level-up reward of the player's level once (the menu's level caption asks).
    void CheckLevelReward();
    void OpenShop() { ChangeGameState(GameStates::Shop); }
    void CloseShop() { ChangeGameState(GameStates::Menu); }

private:
    eng::Routine MatchOverRoutine();
    void PayUnclaimedResult();
    Level* CurrentLevel() const;

    eng::Fresh<int> resultCoins_{0};
    eng::Fresh<int> resultGems_{0};
    eng::Fresh<int> paidCoins_{0};
    eng::Fresh<int> paidGems_{0};
    eng::Fresh<float> resultPlayTime_{0.0f};
};

}  // namespace ink
