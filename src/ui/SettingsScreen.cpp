/*
 * Connects the settings switches and the rate button to their services. Create gives each assigned
 * switch its current value and a setter; beyond the base class's work, Show and Hide just hook and
 * unhook the rate button.
 */
#include "src/ui/SettingsScreen.h"

#include "src/fx/HapticsSwitch.h"
#include "src/fx/SoundManager.h"
#include "src/game/Accessibility.h"
#include "src/services/RateManager.h"

namespace ink {

void SettingsScreen::Create() {
    PopupBase::Create();
    // The callbacks here capture nothing, so they do not depend on this popup being alive.
    if (SwitchableButton* music = musicButton.Get())
        music->Initialize(SoundManager::Instance()->IsMusicEnabled(),
                          [](bool enabled) { SoundManager::Instance()->SetIsMusicEnabled(enabled); });
    if (SwitchableButton* haptic = hapticButton.Get())
        haptic->Initialize(HapticsSwitch::IsEnabled(),
                           [](bool enabled) { HapticsSwitch::SetEnabled(enabled); });
    if (SwitchableButton* left = leftHandedButton.Get())
        left->Initialize(Accessibility::IsLeftHanded(), [](bool enabled) { Accessibility::SetLeftHanded(enabled); });
    if (SwitchableButton* motion = reducedMotionButton.Get())
        motion->Initialize(Accessibility::IsReducedMotion(),
                           [](bool enabled) { Accessibility::SetReducedMotion(enabled); });
}

void SettingsScreen::Show() {
    PopupBase::Show();
    // A non-zero id means already hooked, so a repeated Show does not add a second listener.
    if (eng::Button* rate = rateButton.Get(); rate && !rateListener_)
        rateListener_ = rate->AddClickListener([this] { OnRateButtonClicked(); });
}

void SettingsScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    PopupBase::Hide(std::move(data));
    if (eng::Button* rate = rateButton.Get(); rate && rateListener_) rate->RemoveClickListener(rateListener_);
    // Zeroed even when the button is gone, so a later Show can hook again.
    rateListener_ = 0;
}

void SettingsScreen::OnRateButtonClicked() {
    if (RateManager* rate = RateManager::Instance()) rate->TryRateApp(true);
}

}  // namespace ink
