#include "src/core/ButtonClickListener.h"

#include "src/core/EventsManager.h"

namespace ink {

void ButtonClickListener::OnEnable() {
    eng::Button* button = _button.Get();
    if (!button) return;
    listener_ = button->AddClickListener([this] { OnClick(); });
    subscribed_ = button;
}

void ButtonClickListener::OnDisable() {
    // The button it subscribed to, even if _button was changed meanwhile.
    if (eng::Button* button = subscribed_.Get()) button->RemoveClickListener(listener_);
    subscribed_ = nullptr;
    listener_ = 0;
}

void ButtonClickListener::OnClick() {
    EventsManager::Instance().Send(_key, {});
}

}  // namespace ink
