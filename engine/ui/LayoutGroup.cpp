/*
 * Chooses the children a layout group places, and converts top-left offsets into positions for
 * their pivots.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/LayoutItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace eng {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.destroyed()) continue;
        const UiParts parts = UiParts::Of(go);
        if (!parts.rect) continue;
        // A disabled LayoutItem has no say, so its child is still placed.
        if (parts.layoutItem && parts.layoutItem->enabled() && parts.layoutItem->ignoreLayout) continue;
        out.push_back(parts.rect);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // A 100 x 40 child at (10, 20) with a centred pivot goes to (60, -40); y is negated because it
    // points up.
    const glm::vec2 p = child.pivot();
    child.DriveFromLayout({topLeft.x + size.x * p.x, -(topLeft.y + size.y * (1.0f - p.y))}, size);
}

}  // namespace eng
