/*
 * Connects a button's clicks to one haptic impact of the authored type.
 */
#include "src/fx/HapticButton.h"

namespace ink {

void HapticButton::Start() {
    Listen(hapticButton);
}

void HapticButton::OnButtonClicked() {
    eng::Haptics::Impact(impactFeedbackType);
}

}  // namespace ink
