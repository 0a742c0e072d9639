/*
 * Connects the main menu's buttons to the game and refreshes its progress widgets after a delay.
 * Show hooks a click listener to each assigned button and schedules the refresh, Hide unhooks
 * them, and the handlers pass taps on to GameManager or ScreensManager. The stored listener ids
 * tie Show, Hide and RemoveListeners together, with 0 meaning not hooked.
 */
#include "src/ui/MenuCanvas.h"

#include "src/core/DelayManager.h"
#include "src/daily/DailyMissionScreen.h"
#include "src/game/GameManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"
#include "src/ui/results/PlayerLevelUiController.h"
#include "src/ui/results/ProgressController.h"

namespace ink {

MenuCanvas::MenuCanvas(const MenuCanvas&) = default;

// A menu without a progress bar counts as not completed.
bool MenuCanvas::IsBonusLevelCompleted() const {
    const ProgressController* bar = progressController.Get();
    return bar && bar->IsProgressCompleted();
}

void MenuCanvas::Create() {
    ScreenBase::Create();
    if (ProgressController* bar = progressController.Get()) bar->Create();
    if (PlayerLevelUiController* level = levelUiController.Get()) level->Create();
}

void MenuCanvas::Show() {
    ScreenBase::Show();
    // A second show without a hide must not make one tap start two matches.
    RemoveListeners();
    if (eng::Button* b = startGameButton.Get())
        startListener_ = b->AddClickListener([this] { OnStartGameButtonDown(); });
    if (eng::Button* b = settingsButton.Get())
        settingsListener_ = b->AddClickListener([this] { OnSettingsButtonClick(); });
    if (eng::Button* b = shopButton.Get())
        shopListener_ = b->AddClickListener([this] { OnShopButtonClick(); });
    if (eng::Button* b = missionsButton.Get())
        missionsListener_ = b->AddClickListener([this] { OnMissionsButtonClick(); });
    // Not cancelled by a hide: the widgets catch up even if the menu was left at once.
    eng::Ref<MenuCanvas> self(this);
    // Holds a Ref instead of this, because the menu may be destroyed during the wait; Get then
    // gives null and nothing is touched.
    auto refresh = [self] {
        MenuCanvas* menu = self.Get();
        if (!menu) return;
        if (ProgressController* bar = menu->progressController.Get()) bar->RefreshProgress();
        if (PlayerLevelUiController* level = menu->levelUiController.Get()) level->Show();
    };
    // With no DelayManager there is nothing to wait on, so the widgets refresh within this call.
    if (DelayManager* delays = DelayManager::Instance())
        delays->ExecuteInTime(delayToRefreshProgress, refresh);
    else
        refresh();
}

void MenuCanvas::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    // Unhooked at once, although an animated hide keeps the canvas visible until it ends, so taps
    // in that time start nothing. A Show that calls off the hide hooks the buttons again.
    RemoveListeners();
}

void MenuCanvas::RemoveListeners() {
    if (eng::Button* b = startGameButton.Get(); b && startListener_) b->RemoveClickListener(startListener_);
    if (eng::Button* b = settingsButton.Get(); b && settingsListener_)
        b->RemoveClickListener(settingsListener_);
    if (eng::Button* b = shopButton.Get(); b && shopListener_) b->RemoveClickListener(shopListener_);
    if (eng::Button* b = missionsButton.Get(); b && missionsListener_) b->RemoveClickListener(missionsListener_);
    // Zeroed so that a second call, such as a Hide followed by the next Show, does not remove an
    // id twice.
    startListener_ = settingsListener_ = shopListener_ = missionsListener_ = 0;
}

void MenuCanvas::OnStartGameButtonDown() {
    if (GameManager* game = GameManager::Instance()) game->StartMatch();
}

void MenuCanvas::OnShopButtonClick() {
    if (GameManager* game = GameManager::Instance()) game->OpenShop();
}

void MenuCanvas::OnMissionsButtonClick() {
    // ShowPopup creates the popup on first use and ignores a tap while it is still in the shown
    // list.
    if (ScreensManager* screens = ScreensManager::Instance()) screens->ShowPopup<DailyMissionScreen>();
}

void MenuCanvas::OnSettingsButtonClick() {
    if (ScreensManager* screens = ScreensManager::Instance()) screens->ShowPopup<SettingsScreen>();
}

}  // namespace ink
