#pragma once
// GraphicRaycaster: put on a canvas's object, its enabled flag switches pointer input for the
// canvas. A canvas without one takes input.
#include "engine/ui/UiBehaviour.h"

namespace eng {

class GraphicRaycaster : public UiBehaviour {
public:
    ENG_COMPONENT(GraphicRaycaster)
    UiKind uiKind() const override { return UiKind::Raycaster; }
};

}  // namespace eng
