#include "src/ui/WaitPopup.h"

#include "engine/log/Log.h"

namespace ink {

void WaitPopup::Show() {
    PopupBase::Show();
    auto info = ShowDataAs<WaitPopupInfo>();
    if (!info) {
        // The caller owes the line; the popup keeps the one it had.
        eng::Log::Error("WaitPopup was shown without a WaitPopupInfo");
        return;
    }
    if (eng::Text* line = text.Get()) line->SetText(info->WaitText);
}

}  // namespace ink
