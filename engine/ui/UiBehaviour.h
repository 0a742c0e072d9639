#pragma once
// UiBehaviour: base of the UI components. Each names its kind so that the canvas walk can sort an
// object's components in one pass instead of one lookup per kind.
#include "engine/scene/Component.h"

namespace eng {

class RectTransform;

enum class UiKind {
    Rect,
    Canvas,
    Raycaster,
    Group,
    Graphic,
    Button,
    InputField,
    LayoutGroup,
    LayoutItem,
    SizeFitter,
    Other,
};

class UiBehaviour : public Component {
public:
    virtual UiKind uiKind() const { return UiKind::Other; }
    // The rectangle of this object (added on first use if the object has none).
    RectTransform& rectTransform() const;
};

}  // namespace eng
