#pragma once
// SettingsScreen: the popup of the menu's settings button, with the music and the haptics switches,
// the accessibility switches (left-handed controls, reduced motion) and the rate button (the store
// page, opened even when the game was rated before).
// Every switch is stored, so it comes back as it was left after a restart.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "src/ui/PopupBase.h"
#include "src/ui/SwitchableButton.h"

namespace ink {

class SettingsScreen : public PopupBase {
public:
    ENG_COMPONENT(SettingsScreen)

    SettingsScreen() = default;

    eng::Ref<SwitchableButton> musicButton;
    eng::Ref<SwitchableButton> hapticButton;
    eng::Ref<SwitchableButton> leftHandedButton;
    eng::Ref<SwitchableButton> reducedMotionButton;
    eng::Ref<eng::Button> rateButton;

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void OnRateButtonClicked();

private:
    eng::ListenerId rateListener_ = 0;
};

}  // namespace ink
