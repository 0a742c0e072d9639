/*
 * Answers, for one axis at a time, how much room a child wants and what weight it has in sharing
 * spare space. The enabled parts are asked in a fixed order and the first answer wins; layout
 * groups and SizeFitter both read it.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace eng {

void LayoutRebuilder::ForceRebuild(RectTransform& rect) {
    // Twice: a wrapped text's height depends on the width the first pass gives it.
    CanvasWalker::LayoutSubtree(rect);
    CanvasWalker::LayoutSubtree(rect);
}

float LayoutRebuilder::PreferredSize(RectTransform& rect, int axis) {
    const UiParts parts = UiParts::Of(rect.gameObject());
    if (auto* e = parts.layoutItem; e && e->enabled()) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // Zero counts as an answer; only a negative value falls through to the group and then the
        // graphics.
        if (v >= 0.0f) return v;
    }
    if (auto* g = parts.layoutGroup; g && g->enabled()) return g->PreferredSize(axis);
    for (int i = 0; i < parts.graphicCount; ++i) {
        float size = 0.0f;
        if (const Graphic* g = parts.graphics[std::size_t(i)]; g->enabled() && g->PreferredSize(axis, size))
            return size;
    }
    return rect.rect().size()[axis];
}

float LayoutRebuilder::FlexibleSize(RectTransform& rect, int axis) {
    auto* e = UiParts::Of(rect.gameObject()).layoutItem;
    if (!e || !e->enabled()) return 0.0f;
    const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // A negative weight reads as 0, so it cannot take space from siblings.
    return v > 0.0f ? v : 0.0f;
}

}  // namespace eng
