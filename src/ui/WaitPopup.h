#pragma once
// WaitPopup: one line of text ("searching for an opponent") while a match is about to start. It is
// shown with a WaitPopup::WaitPopupInfo carrying that line.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

class WaitPopup : public PopupBase {
public:
    ENG_COMPONENT(WaitPopup)

    class WaitPopupInfo : public ScreenBaseShowInfo {
    public:
        WaitPopupInfo() = default;
        explicit WaitPopupInfo(std::string waitText) : WaitText(std::move(waitText)) {}
        std::string WaitText;
    };

    WaitPopup() = default;

    eng::Ref<eng::Text> text;

    void Show() override;
};

using WaitPopupInfo = WaitPopup::WaitPopupInfo;

}  // namespace ink
