#include "engine/ui/SizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void SizeFitter::Fit(const UiRect& parentRect) {
    if (!fitWidth && !fitHeight) return;
    RectTransform& rt = rectTransform();
    const glm::vec2 stretch = parentRect.size() * (rt.anchorMax() - rt.anchorMin());
    glm::vec2 delta = rt.sizeDelta();
    if (fitWidth) delta.x = LayoutRebuilder::PreferredSize(rt, 0) - stretch.x;
    // The height of wrapped text depends on the width just set.
    if (fitHeight) {
        rt.SetSizeDelta(delta);
        delta.y = LayoutRebuilder::PreferredSize(rt, 1) - stretch.y;
    }
    if (delta != rt.sizeDelta()) rt.SetSizeDelta(delta);
}

}  // namespace eng
