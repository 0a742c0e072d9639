#pragma once
#include "src/ui/PopupBase.h"

namespace ink {

// The popup that covers everything while a video or a claim is in progress; its template is a
// full-screen pointer target that swallows every tap.
class UiBlocker : public PopupBase {
public:
    ENG_COMPONENT(UiBlocker)
};

}  // namespace ink
