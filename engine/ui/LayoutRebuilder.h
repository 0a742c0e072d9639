#pragma once
// LayoutRebuilder: runs layout on demand, and what layout groups read from their children.
namespace eng {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out this rectangle's subtree now (positions, layout groups, size fitters), so that sizes
    // and positions read in the same frame are final. Layout also runs by itself every frame.
    static void ForceRebuild(RectTransform& rect);

    // The size a child asks for along axis 0 (x) or 1 (y): a LayoutItem's preferred size, else
    // a layout group's, else a text's natural size, else its current size.
    static float PreferredSize(RectTransform& rect, int axis);
    // Its share of spare space (a LayoutItem's flexible size; 0 when unset).
    static float FlexibleSize(RectTransform& rect, int axis);
};

}  // namespace eng
