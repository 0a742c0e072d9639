#pragma once
// RoundOverScreen: the end of a round inside a match, "YOU WIN!" or "LOSE", with a continue button
// that builds the level again behind the loading popup.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/ScreenBase.h"
#include "src/ui/results/GameOverScreenInfo.h"
#include "src/ui/results/UiConfetti.h"
#include "engine/scene/Fresh.h"

namespace ink {

class RoundOverScreen : public ScreenBase {
public:
    ENG_COMPONENT(RoundOverScreen)

    RoundOverScreen() = default;

    eng::Ref<eng::Text> headerText;
    eng::Ref<eng::Button> continueButton;
    std::vector<eng::Ref<UiConfetti>> particles;
    eng::Fresh<std::shared_ptr<RoundOverScreenInfo>> screenInfo;

    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void SetGameOverPanel(bool isWin);
    void SwitchParticles(bool isActive);
    void OnContinueButtonClicked();

private:
    eng::Fresh<eng::ListenerId> continueListener_{0};
    eng::Fresh<bool> continuing_{false};
};

}  // namespace ink
