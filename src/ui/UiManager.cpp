/*
 * Reacts to game state changes by switching screens. While enabled it is subscribed to
 * GameManager's event; OnGameStateChanged shows the matching screen at once or starts
 * ShowScreenDelay, whose handle is kept in showScreenDelay so that a later change can stop it. A
 * handle of zero means that nothing is waiting.
 */
#include "src/ui/UiManager.h"

#include "engine/time/Time.h"
#include "src/game/GameManager.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/TutorPopup.h"
#include "src/ui/results/GameOverDefault.h"
#include "src/ui/shop/ShopController.h"

namespace ink {

void UiManager::Initialize() {
    SingletonComponent<UiManager>::Initialize();
    if (auto* screens = ScreensManager::Instance()) screens->GetScreen<GameOverDefault>();
}

void UiManager::OnEnable() {
    subscription_ = GameManager::GameStateChangedEvent().Subscribe(
        [this](GameStates oldState, GameStates newState) { OnGameStateChanged(oldState, newState); });
}

void UiManager::OnDisable() {
    GameManager::GameStateChangedEvent().Unsubscribe(subscription_);
    subscription_ = 0;
}

void UiManager::StopShowScreenDelay() {
    if (showScreenDelay != 0) StopRoutine(showScreenDelay);
    showScreenDelay = 0;
}

void UiManager::OnGameStateChanged(GameStates /*oldState*/, GameStates newState) {
    ScreensManager* screens = ScreensManager::Instance();
    switch (newState) {
        case GameStates::Shop:
            StopShowScreenDelay();
            DisableAllCanvases();
            showScreenDelay = ShowScreenDelay<ShopController>(toShopDelayTime);
            break;
        case GameStates::Match:
            if (StatisticsManager::Instance().PlayerWinsCount() > 0)
                screens->ShowScreen<GameCanvas>();
            else
                screens->ShowScreen<TutorPopup>();
            break;
        case GameStates::Menu:
            DisableAllCanvases();
            // currentGameState still holds the state being left, because it is updated only after
            // the switch.
            if (currentGameState == GameStates::Shop) {
                StopShowScreenDelay();
                showScreenDelay = ShowScreenDelay<MenuCanvas>(fromShopDelayTime);
            } else {
                screens->ShowScreen<MenuCanvas>();
            }
            break;
        case GameStates::GameOver:
            break;  // the result screens are GameManager's
    }
    currentGameState = newState;
}

// screenName is taken by value so that the coroutine keeps its own copy across the waits; a
// reference could dangle once the starting call returned. With a delay of 1 and a time scale of
// 0.5 the wait lasts 2 real seconds. A delay of 0 or less goes to the show without waiting a
// frame.
eng::Routine UiManager::ShowScreenDelay(std::string screenName, float delay) {
    // Counted down by scaled frame time, so slow motion stretches the wait.
    for (float t = delay; t > 0.0f;) {
        t -= eng::Time::deltaTime();
        co_await eng::WaitFrame{};
    }
    // Cleared before the show, so that a state change it sets off doesn't stop the routine still
    // running here.
    showScreenDelay = 0;
    ScreensManager::Instance()->ShowScreen(screenName);
}

void UiManager::PrematchStarted(int amt) {
    if (auto* canvas = ScreensManager::Instance()->GetScreen<GameCanvas>()) canvas->PrematchStarted(amt);
}

void UiManager::DisableAllCanvases() {
    ScreensManager::Instance()->HideCurrentScreen();
}

}  // namespace ink
