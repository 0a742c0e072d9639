#include "src/fx/HapticButton.h"

namespace ink {

void HapticButton::Start() {
    if (!hapticButton) hapticButton = GetComponent<eng::Button>();
    if (!hapticButton) return;
    listenedButton_ = hapticButton;
    listener_ = hapticButton->AddClickListener([this] { eng::Haptics::Impact(impactFeedbackType); });
}

void HapticButton::OnDestroy() {
    // The button may outlive this component; its listener must not call into a destroyed one.
    if (listenedButton_ && listener_) listenedButton_->RemoveClickListener(listener_);
    listener_ = 0;
}

}  // namespace ink
