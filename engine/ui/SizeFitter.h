#pragma once
// SizeFitter: sizes its own rectangle to its content's preferred size (a text's natural
// size, a layout group's children) on the axes asked for.
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace eng {

class SizeFitter : public UiBehaviour {
public:
    ENG_COMPONENT(SizeFitter)
    UiKind uiKind() const override { return UiKind::SizeFitter; }

    bool fitWidth = false;
    bool fitHeight = false;

    // Applies the fit given the parent's rectangle (the canvas walk calls it before the layout).
    void Fit(const UiRect& parentRect);
};

}  // namespace eng
