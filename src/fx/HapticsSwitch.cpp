#include "src/fx/HapticsSwitch.h"

#include "engine/platform/Haptics.h"
#include "src/drawing/MatchContext.h"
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
    // The drawing input and the weapons buzz through the match context.
    MatchContext::SetVibrate([] { eng::Haptics::Vibrate(); });
}

}  // namespace ink
