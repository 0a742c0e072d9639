#pragma once
// The drawing panel as the drawer sees it: a rectangle of the main canvas, in canvas units measured
// from the canvas's lower-left corner, and how window pixels land on the canvas. A plain value, so
// the drawer works the same over the live game canvas and over a rectangle given in a test.
#include <glm/glm.hpp>

namespace eng {
class RectTransform;
}

namespace ink {

struct DrawPanel {
    glm::vec2 canvasSize{1080.0f, 1920.0f};  // canvas units
    glm::vec2 offset{0.0f};                  // the panel's lower-left corner (viewOffsetX, viewOffsetY)
    glm::vec2 size{0.0f};                    // the panel's width and height
    glm::vec2 canvasOrigin{0.0f};            // window pixel of the canvas's lower-left corner
    float pixelsPerUnit = 1.0f;              // window pixels per canvas unit

    // A window point as canvas units from the canvas's lower-left corner.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    // The window point lies on the panel (edges included).
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // A canvas point moved onto the nearest point of the panel.
    glm::vec2 Clamp(glm::vec2 canvasPoint) const;
    // A usable panel: finite, with a positive size and scale.
    bool valid() const;

    // The layout's panel on a window with no interface (headless self-play): the portrait canvas
    // fitted into the window, the panel over its lower 45 % across its whole width.
    static DrawPanel ForWindow(glm::vec2 windowSize);
    static constexpr float kLayoutHeightShare = 0.45f;

    // The panel of the live interface: the main canvas's rectangle and the panel's rectangle in it.
    // Read from where they are now, so a resized window is followed.
    static DrawPanel FromRects(const eng::RectTransform& canvas, const eng::RectTransform& panel);
};

}  // namespace ink
