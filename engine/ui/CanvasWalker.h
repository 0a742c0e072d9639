#pragma once
// CanvasWalker: the passes over the UI trees. The layout pass brings every rectangle's Transform up
// to date and runs the layout groups, top down; the collect pass lists the visible graphics in
// draw order with their matrices to window pixels and the canvas groups' effect.
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;
class Graphic;
class RectTransform;
class Transform;

struct UiDrawItem {
    Graphic* graphic;
    glm::mat4 world;  // local canvas units to window pixels
    UiRect rect;      // the graphic's local rectangle
    CanvasGroup::Effect effect;
    bool raycastable;  // its canvas takes input
    float pixelScale;  // window pixels per canvas unit of its root canvas
};

class CanvasWalker {
public:
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    static const std::vector<Canvas*>& canvases();

    // Lays out every enabled root canvas.
    static void LayoutAll();
    // Lays out one subtree from its parent's current rectangle.
    static void LayoutSubtree(RectTransform& rect);
    // The visible graphics of every canvas, bottom first. With pressScale, buttons' press
    // animation scales their subtree (drawing only; hit tests use the resting size).
    static void Collect(std::vector<UiDrawItem>& out, bool pressScale);
    // The canvases that start a draw pass (roots and canvases that override sorting), bottom first.
    static std::vector<Canvas*> DrawRoots();

    static void Reset();
};

}  // namespace eng
