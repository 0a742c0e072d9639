#pragma once
#include "src/ui/PopupBase.h"

namespace ink {

// Covers the interface while the next level is being built.
class LoadingScreen : public PopupBase {
public:
    ENG_COMPONENT(LoadingScreen)
};

}  // namespace ink
