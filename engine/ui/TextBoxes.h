#pragma once
// TextBoxes: where the visible texts of every canvas sit on the window, for layout checks. A text
// counts when it is drawn (active, enabled, under an enabled canvas, not faded out) and has
// something to say. For each one: its rectangle and its ink (the laid-out block of lines placed by
// its alignment; wider or taller than the rectangle when the text does not fit) in window pixels,
// and the window rectangle of its root canvas.
#include <vector>

#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;
class Text;

struct TextBox {
    const Text* text = nullptr;
    const Canvas* rootCanvas = nullptr;
    UiRect box;               // the text's rectangle
    UiRect ink;               // where its lines land
    UiRect canvas;            // its root canvas
    float pixelScale = 1.0f;  // window pixels per canvas unit
    float alpha = 1.0f;       // the canvas groups' fade on it
    int lines = 1;
    // The ink stays inside the rectangle: half a pixel of slack across, and a tenth of a line
    // up and down (a line's height keeps room for descenders that capitals and digits leave empty).
    bool fits() const;
};

// Lays the canvases out first, then lists the texts bottom first, as they are drawn.
std::vector<TextBox> VisibleTextBoxes(float minAlpha = 0.05f);

// True when the two rectangles share more than slack pixels on both axes.
bool Overlaps(const UiRect& a, const UiRect& b, float slack = 0.5f);

}  // namespace eng
