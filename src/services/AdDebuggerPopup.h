#pragma once
// The ad network's debugger, opened after the network starts when the mediation settings ask for it
// (UseDubug): what the network has loaded and how it is set up, with a close button. It names
// whether a key is set, never the key.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "src/ui/PopupBase.h"

namespace ink {

class AdDebuggerPopup : public PopupBase {
public:
    ENG_COMPONENT(AdDebuggerPopup)

    eng::Ref<eng::Text> reportText;

    void SetReport(const std::string& report);
};

}  // namespace ink
