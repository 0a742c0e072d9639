#include "src/ui/PopupBase.h"

#include "src/ui/ScreensManager.h"

namespace ink {

void PopupBase::Show() {
    ScreenBase::Show();
    // Added even when the popup was already visible; the old ones go first so a tap closes once.
    RemoveCloseListeners();
    for (const auto& ref : closeButtons)
        if (eng::Button* button = ref.Get())
            closeListeners_.emplace_back(ref, button->AddClickListener([this] { ClosePopup(); }));
}

void PopupBase::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    RemoveCloseListeners();
}

void PopupBase::ClosePopup() {
    if (ScreensManager* manager = ScreensManager::Instance()) manager->HidePopup(this, nullptr);
}

void PopupBase::RemoveCloseListeners() {
    for (auto& [ref, id] : closeListeners_)
        if (eng::Button* button = ref.Get()) button->RemoveClickListener(id);
    closeListeners_.clear();
}

}  // namespace ink
