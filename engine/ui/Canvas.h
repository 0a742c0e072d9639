#pragma once
// Canvas: the root of a UI tree drawn over the 3D scene, and the visibility switch of a subtree.
//
// A root canvas (one whose parent has no RectTransform) covers the window. Its size in canvas units
// comes from the reference resolution, 1080×1920 (portrait), and the scale mode:
//   Expand (the default) scales by min(window / reference) over both axes, so the whole reference
//   rectangle always fits: on a 9:16 window the canvas is exactly 1080×1920; a taller phone gains
//   height, a wider window gains width, and nothing anchored to an edge ever leaves the window.
//   MatchWidthOrHeight blends the width and height ratios in log space by matchWidthOrHeight
//   (0: keep 1080 units across, 1: keep 1920 units down).
//   Shrink scales by the max ratio; ConstantPixelSize uses scaleFactor as set.
// The root canvas's Transform is placed at the window centre with the scale as local scale, so every
// element's world position is in window pixels.
//
// Canvases draw in order of sortingOrder (higher on top); equal orders follow the hierarchy (under
// one parent, later siblings on top), then the order they were first enabled. A canvas nested in
// another draws in its place in the parent's tree unless it overrides sorting. A disabled canvas
// hides its subtree and takes no pointer input; its layout still runs.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UiBehaviour.h"
#include "engine/scene/Fresh.h"

namespace eng {

class DrawList2D;

class Canvas : public UiBehaviour {
public:
    ENG_COMPONENT(Canvas)
    UiKind uiKind() const override { return UiKind::Canvas; }

    enum class ScaleMode { Expand, MatchWidthOrHeight, Shrink, ConstantPixelSize };

    Canvas() = default;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }

    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    void SetScaleFactor(float s);  // ConstantPixelSize

    // Window pixels per canvas unit (of the root canvas for a nested one).
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units (the window size over the scale for a root).
    glm::vec2 canvasSize() const;
    bool isRootCanvas() const;

    static float ComputeScale(ScaleMode mode, glm::vec2 reference, float match, float constant,
                              glm::vec2 window);

    // Places a root canvas's Transform over the window for the current window size.
    void RefreshRootTransform();

    // Runs the layout of every canvas now (positions, layout groups, size fitters).
    static void ForceUpdateCanvases();
    // Fills the draw list with every visible canvas; the overlay provider of the UI.
    static void BuildDrawList(DrawList2D& list, glm::vec2 windowSize);
    // The enabled canvases that start a draw pass, bottom first.
    static std::vector<Canvas*> DrawOrder();
    // Layer of the UI among the 2D overlay's providers.
    static constexpr int kOverlayOrder = 100;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::uint64_t serial() const { return serial_; }

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    ScaleMode scaleMode_ = ScaleMode::Expand;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    float constantScale_ = 1.0f;
    Fresh<std::uint64_t> serial_{0};
};

}  // namespace eng
