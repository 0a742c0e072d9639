#pragma once
// Graphic: a UI component that draws (Image, Text, UiPolyline) and can be hit by the pointer.
#include <glm/glm.hpp>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Graphic : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::Graphic; }

    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Whether the pointer can hit it: the top-most hit target receives the pointer's events.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // A multiplier set by a button on its target graphic (pressed and disabled tints).
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t) { tint_ = t; }

    // The graphic's triangles in its local space.
    virtual void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) = 0;
    // Whether a local point hits it; the rectangle by default.
    virtual bool HitTest(glm::vec2 local, const UiRect& rect) const { return rect.Contains(local); }
    // The size its content asks of a layout along axis 0 (x) or 1 (y); false when it has no say.
    virtual bool PreferredSize(int axis, float& size) const { return false; }
    // Text lines its glyphs up with the window's pixels.
    virtual bool snapsToPixels() const { return false; }

    // Builds the mesh with the current rectangle (tests and tools; the canvas has its own walk).
    void BuildMesh(UiMesh& mesh, float pixelScale = 1.0f);

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace eng
