#pragma once
// LayoutGroup: places the active children of its object inside its rectangle (less the padding).
// Placed children are pinned to the top-left corner; their anchors and positions are the group's.
// Layout runs every frame before drawing and pointer input; LayoutRebuilder::ForceRebuild runs it
// at once when positions are needed in the same frame.
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Insets.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiRect.h"

namespace eng {

class LayoutGroup : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::LayoutGroup; }

    Insets padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // Places the children inside rect, the group's own rectangle.
    virtual void Arrange(const UiRect& rect) = 0;
    // The size the children ask for, padding included, along axis 0 (x) or 1 (y).
    virtual float PreferredSize(int axis) = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    // Active children with a rectangle, in sibling order, without those that ignore layout.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child at x from the left edge and y down from the top edge of rect.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

}  // namespace eng
