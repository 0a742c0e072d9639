#pragma once
// Image: a solid colour or a sprite in its rectangle.
//   Simple  the sprite stretched over the rectangle (or fitted inside it, keeping its aspect).
//   Sliced  nine-slice: the sprite's border insets keep their size (borderScale canvas units per
//           sprite pixel) while the middle stretches; borders shrink evenly in a rectangle too small.
//   Filled  only a part shows, fillAmount in [0, 1]: Horizontal from the left or right edge,
//           Vertical from the bottom or top, Radial360 sweeping about the centre from the origin
//           side (Bottom, Right, Top, Left), clockwise or not.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Image : public Graphic {
public:
    ENG_COMPONENT(Image)

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class FillOrigin { Left, Right, Bottom, Top };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(const Sprite& sprite) { sprite_ = sprite; }
    void ClearSprite() { sprite_ = {}; }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    // Shorthand for a filled image.
    void SetFilled(FillMethod method, FillOrigin origin, float amount);

    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f) { fillCenter_ = f; }
    float borderScale() const { return borderScale_; }
    void SetBorderScale(float s) { borderScale_ = s; }

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;

private:
    void Simple(UiMesh& mesh, const UiRect& r) const;
    void Sliced(UiMesh& mesh, const UiRect& r) const;
    void Filled(UiMesh& mesh, const UiRect& r) const;
    glm::vec2 Uv(glm::vec2 t) const;  // t: fractions of the sprite, y up

    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float borderScale_ = 1.0f;
    glm::vec2 whiteUv_{0.0f};
    bool drawSprite_ = false;  // for the mesh being built
    mutable bool warnedMissing_ = false;
};

}  // namespace eng
