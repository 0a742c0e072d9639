/*
 * Turns an image's settings into triangles. PopulateMesh first settles the texture, either the
 * sprite's or the font atlas's, and keeps the outcome in drawSprite_ and whiteUv_. Simple, Sliced
 * or Filled then adds the geometry and reads that outcome through Uv, so none of them may run
 * before it is set.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void Image::SetFillAmount(float amount) {
    // NaN would pass through std::clamp, so any non-finite amount becomes 0, infinity included.
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetFilled(FillMethod method, FillOrigin origin, float amount) {
    type_ = Type::Filled;
    fillMethod_ = method;
    fillOrigin_ = origin;
    SetFillAmount(amount);
}

void Image::SetNativeSize() {
    if (sprite_.valid()) rectTransform().SetSize(sprite_.size);
}

// Without a sprite every fraction maps to the same white point, so the shape code can pass its
// usual uvs.
glm::vec2 Image::Uv(glm::vec2 t) const {
    return drawSprite_ ? sprite_.UvAt(t) : whiteUv_;
}

void Image::PopulateMesh(UiMesh& mesh, const UiMeshContext& ctx) {
    bool useSprite = sprite_.valid();
    if (useSprite && !TextureStore::Get(sprite_.texture)) {
        // The flag stays set, so the log gets one line for this image and not one for each mesh
        // built.
        if (!warnedMissing_) {
            Log::Warning("Image '{}' has a sprite texture that does not exist; drawing it as a plain colour",
                         gameObject().name());
            warnedMissing_ = true;
        }
        useSprite = false;
    }
    // Plain colour comes from the white corner of the font atlas, so it batches with text.
    drawSprite_ = useSprite;
    if (useSprite) {
        mesh.texture = sprite_.texture;
    } else {
        // Asked for at each build, because the atlas may have grown and whiteUv depends on its
        // dimension.
        mesh.texture = FontAtlas::Get().texture();
        whiteUv_ = FontAtlas::Get().whiteUv();
    }
    switch (type_) {
        case Type::Simple:
            Simple(mesh, ctx.rect);
            break;
        case Type::Sliced:
            Sliced(mesh, ctx.rect);
            break;
        case Type::Filled:
            Filled(mesh, ctx.rect);
            break;
    }
}

void Image::Simple(UiMesh& mesh, const UiRect& rect) const {
    UiRect r = rect;
    if (preserveAspect_ && drawSprite_ && sprite_.size.x > 0 && sprite_.size.y > 0 && r.width > 0 &&
        r.height > 0) {
        const float spriteAspect = sprite_.size.x / sprite_.size.y;
        // The rectangle is wider than the sprite, so the height stays and the width shrinks about
        // the middle: a square sprite in 200 x 100 becomes 100 wide and moves right by 50.
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    mesh.AddRect(r.min(), r.max(), Uv({0, 0}), Uv({1, 1}), color_);
}

void Image::Sliced(UiMesh& mesh, const UiRect& r) const {
    if (!drawSprite_ || sprite_.size.x <= 0 || sprite_.size.y <= 0) {
        mesh.AddRect(r.min(), r.max(), Uv({0, 0}), Uv({1, 1}), color_);
        return;
    }
    // Border sizes in canvas units, shrunk evenly when the rectangle cannot hold them.
    glm::vec4 b = sprite_.border * borderScale_;  // left, bottom, right, top
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each. The second test
    // keeps a sprite without borders from dividing by zero.
    const float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    const glm::vec2 inv = 1.0f / sprite_.size;
    // The uvs use the sprite's own border, not the scaled one, so a shrunken border still shows
    // its whole strip of the sprite.
    const float us[4] = {0.0f, sprite_.border.x * inv.x, 1.0f - sprite_.border.z * inv.x, 1.0f};
    const float vs[4] = {0.0f, sprite_.border.y * inv.y, 1.0f - sprite_.border.w * inv.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            // Empty strips are dropped; a sprite without borders comes down to the middle cell
            // alone.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Uv({us[i], vs[j]}),
                         Uv({us[i + 1], vs[j + 1]}), color_);
        }
}

void Image::Filled(UiMesh& mesh, const UiRect& r) const {
    const float a = fillAmount_;
    if (a <= 0.0f) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        glm::vec2 t0{0, 0}, t1{1, 1};
        const bool horizontal = fillMethod_ == FillMethod::Horizontal;
        const int axis = horizontal ? 0 : 1;
        const bool fromFar = horizontal ? fillOrigin_ == FillOrigin::Right : fillOrigin_ == FillOrigin::Top;
        // Positions and uvs are cut by the same fractions, so the sprite is uncovered and not
        // squeezed: a quarter filled from the right runs from 0.75 to 1 in both.
        if (fromFar)
            t0[axis] = 1.0f - a;
        else
            t1[axis] = a;
        const glm::vec2 min = r.min() + r.size() * t0;
        const glm::vec2 max = r.min() + r.size() * t1;
        mesh.AddRect(min, max, Uv(t0), Uv(t1), color_);
        return;
    }

    // Radial: a fan from the centre over the part of the rectangle's outline the sweep covers.
    // Angles are measured counter-clockwise from +x; the origin side gives the start direction.
    float start = -0.5f * kPi;  // Bottom
    if (fillOrigin_ == FillOrigin::Right) start = 0.0f;
    if (fillOrigin_ == FillOrigin::Top) start = 0.5f * kPi;
    if (fillOrigin_ == FillOrigin::Left) start = kPi;
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = a * 2.0f * kPi;
    const glm::vec2 c = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    auto onOutline = [&](float angle) {
        // Where the ray from the centre at this angle leaves the rectangle.
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        // Distance along the ray to the left or right edge, and below it to the top or bottom one;
        // the nearer is where the ray leaves. A ray parallel to an edge gets a huge distance in
        // place of a division by zero.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    auto vertex = [&](glm::vec2 p) {
        const glm::vec2 t = r.width > 0 && r.height > 0 ? (p - r.min()) / r.size() : glm::vec2(0.5f);
        return mesh.AddVertex(p, Uv(t), color_);
    };
    // The corners' angles, so each corner the sweep passes becomes a vertex of the fan.
    const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                                   std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    std::vector<float> stops{0.0f};
    for (float ca : cornerAngles) {
        // For a square swept clockwise from the bottom, the lower-left corner gives (-135° + 90°)
        // * -1 = 45°. The upper-right gives -135°, which the wrap below turns into 225°.
        float rel = (ca - start) * dir;  // how far along the sweep the corner lies
        rel = std::fmod(rel, 2.0f * kPi);
        if (rel < 0.0f) rel += 2.0f * kPi;
        // Corners at either end of the sweep are left out, since the ends have their own stops and
        // a repeated one would make an empty triangle.
        if (rel > 1e-6f && rel < sweep - 1e-6f) stops.push_back(rel);
    }
    stops.push_back(sweep);
    // Corners were gathered in a fixed order, while the fan must step along the sweep or its
    // triangles would overlap.
    std::sort(stops.begin(), stops.end());
    const std::uint32_t centre = vertex(c);
    std::uint32_t prev = vertex(onOutline(start));
    // Half of a square from the bottom has stops at 0°, 45°, 135° and 180°, which makes three
    // triangles.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const std::uint32_t next = vertex(onOutline(start + dir * stops[i]));
        mesh.AddTriangle(centre, prev, next);
        prev = next;
    }
}

}  // namespace eng
