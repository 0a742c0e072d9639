#include "src/ui/SettingsScreen.h"

#include "src/fx/HapticsSwitch.h"
#include "src/fx/SoundManager.h"

namespace ink {

void SettingsScreen::Create() {
    PopupBase::Create();
    if (SwitchableButton* music = musicButton.Get())
        music->Initialize(SoundManager::Instance()->IsMusicEnabled(),
                          [](bool enabled) { SoundManager::Instance()->SetIsMusicEnabled(enabled); });
    if (SwitchableButton* haptic = hapticButton.Get())
        haptic->Initialize(HapticsSwitch::IsEnabled(),
                           [](bool enabled) { HapticsSwitch::SetEnabled(enabled); });
}

}  // namespace ink
