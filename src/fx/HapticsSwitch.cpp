#include "src/fx/HapticsSwitch.h"

#include "engine/platform/Haptics.h"
#include "src/game/StatisticsManager.h"

namespace ink {

bool HapticsSwitch::IsEnabled() {
    return StatisticsManager::Instance().IsHapticEnabled();
}

void HapticsSwitch::SetEnabled(bool enabled) {
    StatisticsManager::Instance().SetIsHapticEnabled(enabled);
    eng::Haptics::SetEnabled(enabled);
}

void HapticsSwitch::Restore() {
    eng::Haptics::SetEnabled(IsEnabled());
}

}  // namespace ink
