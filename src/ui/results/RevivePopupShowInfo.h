#pragma once
#include <functional>

#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

// The revive offer: Callback gets true when the player is revived, false otherwise.
class RevivePopupShowInfo : public ScreenBaseShowInfo {
public:
    std::function<void(bool)> Callback;
};

}  // namespace ink
