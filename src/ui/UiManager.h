#pragma once
// UiManager: follows the game state and shows the screen that goes with it — the menu, the game
// canvas (the tutorial popup while the player has no win yet) or the shop, which waits a moment so
// that the camera can move first. At most one delayed show runs; entering the shop or leaving it
// for the menu replaces it.
#include <string>

#include "engine/routines/Routine.h"
#include "src/core/Event.h"
#include "src/core/SingletonComponent.h"
#include "src/game/GameStates.h"
#include "engine/scene/Fresh.h"

namespace ink {

class UiManager : public SingletonComponent<UiManager> {
public:
    ENG_COMPONENT(UiManager)

    static constexpr const char* kAssetPath = "Data/UiManager";

    UiManager() = default;

    float toShopDelayTime = 1.0f;    // seconds from entering the shop to its screen
    float fromShopDelayTime = 1.0f;  // seconds from leaving the shop to the menu
    eng::Fresh<GameStates> currentGameState{GameStates::Menu};
    eng::Fresh<eng::RoutineHandle> showScreenDelay{0};

    void OnGameStateChanged(GameStates oldState, GameStates newState);
    // The match's countdown starts: the game canvas shows it.
    void PrematchStarted(int amt);
    void DisableAllCanvases();

    // Shows the screen of class S after `delay` seconds of scaled time.
    template <typename S>
    eng::RoutineHandle ShowScreenDelay(float delay) {
        return StartRoutine(ShowScreenDelay(std::string(S::StaticTypeName()), delay));
    }
    eng::Routine ShowScreenDelay(std::string screenName, float delay);

    // Makes the result screen ready before the first match ends.
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopShowScreenDelay();

    Event<GameStates, GameStates>::Id subscription_ = 0;
};

}  // namespace ink
