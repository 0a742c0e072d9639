/*
 * Ties one click listener to a button and removes it through the remembered button, so reassigning
 * the caller's reference later strands nothing.
 */
#include "src/fx/ButtonFeedback.h"

namespace ink {

void ButtonFeedback::Listen(eng::Ref<eng::Button>& button) {
    if (!button) button = GetComponent<eng::Button>();
    if (!button) return;
    listenedButton_ = button;
    listener_ = button->AddClickListener([this] { OnButtonClicked(); });
}

void ButtonFeedback::OnDestroy() {
    if (listenedButton_ && listener_) listenedButton_->RemoveClickListener(listener_);
    listener_ = 0;
}

}  // namespace ink
