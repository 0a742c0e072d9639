/*
 * Shows the result of a round and, on continue, rebuilds the level behind the loading popup.
 * Initialize takes the show info and starts the confetti for a win, Show connects the button, and
 * Hide undoes both.
 */
#include "src/ui/results/RoundOverScreen.h"

#include "engine/log/Log.h"
#include "src/core/DelayManager.h"
#include "src/core/TimeManager.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/ui/LoadingScreen.h"
#include "src/ui/ScreensManager.h"

namespace ink {

void RoundOverScreen::Initialize(std::shared_ptr<ScreenBaseShowInfo> data) {
    ScreenBase::Initialize(data);
    // The cast is null for missing data as well as for another info type; the default info put in
    // its place lets the code below read IsWin without a check.
    screenInfo = std::dynamic_pointer_cast<RoundOverScreenInfo>(data);
    if (!screenInfo) {
        eng::Log::Error("RoundOverScreen needs a RoundOverScreenInfo");
        screenInfo = std::make_shared<RoundOverScreenInfo>();
    }
    // Nothing else clears this flag, so Initialize has to run before the button can work for
    // another round.
    continuing_ = false;
    if (screenInfo->IsWin) SwitchParticles(true);
}

void RoundOverScreen::Show() {
    ScreenBase::Show();
    TimeManager::SetTimeScale(1.0f);
    if (auto* button = continueButton.Get()) {
        // A second Show without a Hide between them would otherwise leave two listeners on the
        // button.
        if (continueListener_ != 0) button->RemoveClickListener(continueListener_);
        continueListener_ = button->AddClickListener([this] { OnContinueButtonClicked(); });
    }
}

void RoundOverScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    if (auto* button = continueButton.Get(); button && continueListener_ != 0)
        button->RemoveClickListener(continueListener_);
    continueListener_ = 0;
    SwitchParticles(false);
}

void RoundOverScreen::SetGameOverPanel(bool isWin) {
    if (auto* text = headerText.Get()) text->SetText(isWin ? "YOU WIN!" : "LOSE");
}

void RoundOverScreen::SwitchParticles(bool isActive) {
    SwitchConfetti(particles, isActive);
}

void RoundOverScreen::OnContinueButtonClicked() {
    // A second tap before the screen has gone would build the level twice.
    if (continuing_) return;
    continuing_ = true;
    ScreensManager* screens = ScreensManager::Instance();
    screens->HideCurrentScreen();
    screens->ShowPopup<LoadingScreen>();
    // These callbacks capture nothing of the screen, which is already hidden when they run. The
    // popup is uncovered one frame after CreateLevel, so it still covers the frame of the build.
    DelayManager::Instance()->ExecuteInTime(GameManager::Instance()->gameSettings.delayAfterGameOverScreen, [] {
        LevelManager::Instance()->CreateLevel();
        DelayManager::Instance()->ExecuteInOneFrame([] {
            LoadingScreen::Uncover();
        });
    });
}

}  // namespace ink
