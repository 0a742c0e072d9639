/*
 * Converts window pixels to canvas units and tests or clamps points against the panel rectangle.
 * The two factories work out scale and rectangle, one from a window size alone and one from live
 * rectangles. A canvas without width leaves FromRects with a scale of zero, which valid() rejects.
 */
#include "src/drawing/DrawPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace ink {

namespace {
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

glm::vec2 DrawPanel::ScreenToCanvas(glm::vec2 screen) const {
    return (screen - canvasOrigin) / pixelsPerUnit;
}

bool DrawPanel::ContainsScreenPoint(glm::vec2 screen) const {
    const glm::vec2 p = ScreenToCanvas(screen);
    return p.x >= offset.x && p.y >= offset.y && p.x <= offset.x + size.x && p.y <= offset.y + size.y;
}

// std::clamp needs its lower bound not to exceed the upper one, so size must not be negative here.
glm::vec2 DrawPanel::Clamp(glm::vec2 p) const {
    return {std::clamp(p.x, offset.x, offset.x + size.x), std::clamp(p.y, offset.y, offset.y + size.y)};
}

bool DrawPanel::valid() const {
    return Finite(canvasSize) && Finite(offset) && Finite(size) && Finite(canvasOrigin) &&
           std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f && size.x > 0.0f && size.y > 0.0f &&
           canvasSize.x > 0.0f && canvasSize.y > 0.0f;
}

DrawPanel DrawPanel::ForWindow(glm::vec2 window) {
    DrawPanel d;
    const glm::vec2 reference(1080.0f, 1920.0f);
    window = glm::max(window, glm::vec2(1.0f));
    // The smaller ratio keeps the whole reference portrait inside the window. A 1920 by 1080
    // window gives min(1.78, 0.5625) = 0.5625, so the canvas is about 3413 by 1920 units and the
    // panel 3413 by 864.
    d.pixelsPerUnit = std::min(window.x / reference.x, window.y / reference.y);
    d.canvasSize = window / d.pixelsPerUnit;
    d.canvasOrigin = glm::vec2(0.0f);
    d.offset = glm::vec2(0.0f);
    d.size = {d.canvasSize.x, d.canvasSize.y * kLayoutHeightShare};
    return d;
}

DrawPanel DrawPanel::FromRects(const eng::RectTransform& canvas, const eng::RectTransform& panel) {
    DrawPanel d;
    d.canvasSize = canvas.size();
    const eng::UiRect canvasPixels = canvas.pixelRect();
    d.canvasOrigin = canvasPixels.min();
    d.pixelsPerUnit = d.canvasSize.x > 0.0f ? canvasPixels.width / d.canvasSize.x : 0.0f;
    d.size = panel.size();
    if (d.pixelsPerUnit > 0.0f) d.offset = (panel.pixelRect().min() - d.canvasOrigin) / d.pixelsPerUnit;
    return d;
}

}  // namespace ink
