#pragma once
// SettingsScreen: the popup of the menu's settings button, with the music and the haptics switches.
// Both switches are stored, so they come back as they were left after a restart.
#include "engine/scene/Ref.h"
#include "src/ui/PopupBase.h"
#include "src/ui/SwitchableButton.h"

namespace ink {

class SettingsScreen : public PopupBase {
public:
    ENG_COMPONENT(SettingsScreen)

    SettingsScreen() = default;

    eng::Ref<SwitchableButton> musicButton;
    eng::Ref<SwitchableButton> hapticButton;

    void Create() override;
};

}  // namespace ink
