#pragma once
// RectTransform: the rectangle of a UI element inside its parent's rectangle, in canvas units.
//
// Each edge is anchor × parent size + offset. The anchors are fractions of the parent rectangle
// (anchorMin for the left and bottom edges, anchorMax for the right and top ones); equal anchors pin
// the element to a point, spread ones stretch it. anchoredPosition and sizeDelta are the same two
// offsets seen from the pivot:
//   offsetMin = anchoredPosition − sizeDelta × pivot      offsetMax = offsetMin + sizeDelta
//   size      = parent size × (anchorMax − anchorMin) + sizeDelta
//
// The object's Transform holds the pivot's position in the parent's space (the local origin is the
// pivot), so rotation and scale turn and grow the element about its pivot, and world positions of
// UI objects are window pixels (origin bottom-left): the root canvas maps its units onto the window.
// anchoredPosition and the Transform's local x, y are two views of one position: moving the
// Transform (a tween, SetParent keeping the world pose) moves anchoredPosition by as much.
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;
class GameObject;

class RectTransform : public UiBehaviour {
public:
    ENG_COMPONENT(RectTransform)
    UiKind uiKind() const override { return UiKind::Rect; }

    // The object's rectangle, added when it has none.
    static RectTransform& Of(GameObject& object);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return offsetMin() + sizeDelta_; }

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // Conveniences for building screens in code.
    // Pins the element at one anchor point of the parent (pivot there too) with a fixed size.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Stretches the element over the parent, inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // The size the element should have with its current anchors (sets sizeDelta).
    void SetSize(glm::vec2 size);

    // The rectangle in local space (relative to the pivot), from the parent's current rectangle.
    UiRect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // The corners in window pixels: lower-left, lower-right, upper-right, upper-left.
    void GetWorldCorners(glm::vec2 out[4]) const;
    // The bounding box of the corners in window pixels.
    UiRect pixelRect() const;

    // A window point (pixels, origin bottom-left) as a local point of this rectangle (relative to
    // the pivot). False when the rectangle is collapsed (zero scale), leaving local untouched.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    glm::vec2 LocalPointToScreen(glm::vec2 local) const;
    // Local space to window pixels, with the positions of this element and its parents brought up
    // to date first.
    glm::mat4 localToScreenMatrix() const;

    // The nearest canvas at or above this object, and the top-most one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;
    // The rectangle of the parent object, or null at the top of the UI.
    RectTransform* parentRect() const;

    // For layout groups: pins the element to the parent's top-left corner with a position and size,
    // leaving the Transform to the next layout pass.
    void DriveFromLayout(glm::vec2 anchoredPosition, glm::vec2 size);

    // For the canvas walk: the rectangle and the Transform's local position for a given parent.
    UiRect ComputeRect(glm::vec2 parentSize) const;
    void ApplyToTransform(const UiRect& parentRect);

private:
    friend struct UiParts;
    // The object's UI parts as last found, with the component list they were found in.
    struct PartsCache {
        std::vector<std::pair<const Component*, bool>> key;  // component, destroyed
        UiParts parts;
    };

    void SyncFromTransform() const;
    void Apply();  // ApplyToTransform with the parent's current rectangle
    void ApplyChain();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    mutable glm::vec2 writtenLocal_{0.0f};  // the local x, y this rectangle last wrote
    mutable PartsCache partsCache_;
};

}  // namespace eng
