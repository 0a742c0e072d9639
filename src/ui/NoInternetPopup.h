#pragma once
#include "src/ui/PopupBase.h"

namespace ink {

// Tells the player that a match needs a connection; shown while the device is offline.
class NoInternetPopup : public PopupBase {
public:
    ENG_COMPONENT(NoInternetPopup)
};

}  // namespace ink
